/*
 * Checks when a scene is drawn again and how much of it, by stepping a world whose render device
 * records its calls. A ChangingScene has come to rest by the time its constructor returns; a test
 * then changes something or nothing, steps a frame and asks whether the device ended one and which
 * regions it began with. Empty regions stand for a frame drawn whole, so StepDraws has to be
 * checked before LastRegions is read.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/tween/SpriteTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

using namespace Engine;
using RenderTesting::Place;
using Command = RecordingRenderDevice::Command;

/// Counts the frames it is updated in.
struct FrameCounter : Component {
    // Grows in frames that draw nothing too, which shows that the game keeps running while the
    // picture stands still.
    int updates = 0;
    void Update() override { ++updates; }
};

/// A world drawn into a recording device that keeps its picture between
/// frames: a clearing camera, two sprites, a hidden one, particles, an object
/// with a clip, and an interface with an image, a label, a group and a
/// masked scroll view. Everything is still once it has been built.
class ChangingScene {
public:
    explicit ChangingScene(RetainedPicture retains = RetainedPicture::Regions)
    {
        Engine::Runtime& runtime = m_World.Runtime();
        Device().SetRetains(retains);
        camera = &RenderTesting::AddCamera(runtime);
        camera->m_ClearFlags = Camera::ClearFlags::SolidColor;
        // 64 pixels at 64 pixels per unit make a sprite one unit wide. The texture gets the name
        // too, and tests tell draws apart by it.
        const auto sprite = [&](std::uint32_t rgba, std::string name) {
            return Sprite::WholeTexture(RenderTesting::SolidTexture(Device(), 64, 64, rgba, name), name, 64);
        };
        red = &RenderTesting::AddSprite(runtime, sprite(RenderTesting::Rgba(255, 0, 0), "red"), "red");
        red->GetTransform().SetPosition({-1.5f, 3, 0});
        blue = &RenderTesting::AddSprite(runtime, sprite(RenderTesting::Rgba(0, 0, 255), "blue"), "blue");
        blue->GetTransform().SetPosition({1.5f, 3, 0});
        green = sprite(RenderTesting::Rgba(0, 255, 0), "green");
        hidden = &RenderTesting::AddSprite(runtime, green, "hidden");
        hidden->GetObject().SetActive(false);

        Object& emitter = runtime.CreateObject("emitter");
        emitter.GetTransform().SetPosition({0, 1, 0});
        particles = &emitter.AddComponent<ParticleSystem>();
        particles->m_Settings.count = 6;
        // Half a second is 30 frames at the rate the cases count in, where a tween of 0.25 seconds
        // draws 15. The scene stays still until a case calls Play.
        particles->m_Settings.lifetimeSeconds = 0.5f;

        SpriteRenderer& slider = RenderTesting::AddSprite(runtime, green, "slider");
        slider.GetTransform().SetPosition({0, -1, 0});
        animation = &slider.GetObject().AddComponent<Animation>();
        auto clip = std::make_shared<AnimationClip>("Slide", 0.5f);
        // Slides the object from local x 0 to 1 over the whole length of the clip.
        clip->AddTransformTrack("", TransformProperty::LocalPositionX, {{{0, 0}, {0.5f, 1}}});
        animation->AddClip(clip);

        Canvas& canvas = runtime.CreateObject("Canvas").AddComponent<Canvas>();
        Object& panel = Place(runtime, canvas.GetObject(), "Panel", {20, 20, 680, 400}).GetObject();
        group = &panel.AddComponent<CanvasGroup>();
        image = &Place(runtime, panel, "Image", {20, 300, 200, 80}).GetObject().AddComponent<Image>();
        label = &Place(runtime, panel, "Label", {240, 300, 400, 80}).GetObject().AddComponent<Label>();
        label->SetText("Hello");
        RectTransform& view = Place(runtime, panel, "View", {20, 20, 300, 200});
        view.GetObject().AddComponent<Image>();
        view.GetObject().AddComponent<Mask>();
        scroll = &view.GetObject().AddComponent<ScrollRect>();
        scroll->m_Horizontal = false;
        // 600 high in a view of 200, so 400 pixels lie outside the mask and there is something to
        // scroll.
        RectTransform& content = Place(runtime, view.GetObject(), "Content", {0, 0, 300, 600});
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        // The last entry starts at 10 + 5 × 100 = 510 and ends at 590, inside the content's 600.
        // Red grows by 0.2 per entry, so neighbours differ.
        for (int i = 0; i < 6; ++i)
            Place(runtime, content.GetObject(), "Entry", {10, 10 + 100.0f * static_cast<float>(i), 280, 80})
                .GetObject()
                .AddComponent<Image>()
                .SetColor({0.2f * static_cast<float>(i), 0.5f, 0.5f, 1});
        scroll->SetContent(&content);

        counter = &runtime.CreateObject("counter").AddComponent<FrameCounter>();
        // Draws the new scene and lets it settle; tests rely on the next step drawing nothing on a
        // device that keeps its picture.
        m_World.World().StepFrames(3);
    }

    Testing::TestWorld& World() { return m_World.World(); }
    Engine::Runtime& GetRuntime() { return m_World.Runtime(); }
    RecordingRenderDevice& Device() { return m_World.Device(); }
    Compositor& GetCompositor() { return GetRuntime().Service<Compositor>(); }

    /// Runs one frame and tells whether it drew anything.
    bool StepDraws()
    {
        // A frame that is passed over raises the count of skipped frames, not this one.
        const int before = Device().FramesEnded();
        World().Step();
        return Device().FramesEnded() > before;
    }
    /// The regions of the last frame drawn; empty when it was drawn whole.
    std::vector<Rect> LastRegions()
    {
        // The regions come with the BeginFrame command, the first of a frame. An empty recording
        // gives an empty list as well, which would look like a whole frame.
        const std::vector<Command>& commands = m_World.Device().Commands();
        return commands.empty() ? std::vector<Rect>{} : commands.front().regions;
    }

    // These point at components the runtime owns and hold only while those live: the case that
    // destroys the blue object must not use `blue` afterwards.
    Camera* camera = nullptr;
    SpriteRenderer* red = nullptr;
    SpriteRenderer* blue = nullptr;
    SpriteRenderer* hidden = nullptr;
    std::shared_ptr<Sprite> green;
    ParticleSystem* particles = nullptr;
    Animation* animation = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Label* label = nullptr;
    ScrollRect* scroll = nullptr;
    FrameCounter* counter = nullptr;

private:
    // Declared last and so destroyed first: the world and its device go while `green` is still
    // held.
    RenderTesting::RecordingWorld m_World;
};

TEST(FrameChangesTest, AFrameWhereNothingChangedDrawsNothingWhileTheGameGoesOn)
{
    ChangingScene scene;
    // Both counts already include the frames stepped while the scene was built, so the test
    // compares their growth.
    const int updates = scene.counter->updates;
    const int skipped = scene.Device().FramesSkipped();
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_FALSE(scene.StepDraws()) << "frame " << frame;
    EXPECT_EQ(scene.counter->updates, updates + 30) << "frame hooks run as always";
    EXPECT_EQ(scene.Device().FramesSkipped(), skipped + 30) << "the device learns of every frame that passes";
    EXPECT_GE(scene.GetCompositor().Counts().unchanged, 30);
}

TEST(FrameChangesTest, EveryKindOfChangeIsDrawnInTheNextFrame)
{
    struct Case {
        const char* name;
        std::function<void(ChangingScene&)> change;
        /// Frames in a row that the change goes on drawing (a running tween, a burst).
        int framesDrawn = 1;
    };
    // The counts follow from steps of 1/60 second: 0.25 seconds of tween give 15 frames, 0.5
    // seconds of particles or clip give 30. They are lower bounds, since the frames right after
    // them are stepped without a look at whether they draw.
    const Case cases[] = {
        {"an object hidden", [](ChangingScene& s) { s.red->GetObject().SetActive(false); }},
        {"an object shown", [](ChangingScene& s) { s.hidden->GetObject().SetActive(true); }},
        {"a renderer switched off", [](ChangingScene& s) { s.blue->SetEnabled(false); }},
        {"an object moved", [](ChangingScene& s) { s.red->GetTransform().SetPosition({-1, 2.5f, 0}); }},
        {"an object scaled", [](ChangingScene& s) { s.red->GetTransform().SetLocalScale({1.25f, 1.25f, 1}); }},
        {"an object turned", [](ChangingScene& s) { s.red->GetTransform().SetLocalEulerAngles({0, 0, 30}); }},
        {"an object recoloured", [](ChangingScene& s) { s.red->SetColor({1, 1, 1, 0.5f}); }},
        {"a sprite replaced", [](ChangingScene& s) { s.red->SetSprite(s.green); }},
        {"a sorting order changed", [](ChangingScene& s) { s.red->SetSortingOrder(5); }},
        {"an object destroyed", [](ChangingScene& s) { s.blue->GetObject().Destroy(); }},
        {"the camera moved", [](ChangingScene& s) { s.camera->GetTransform().SetPosition({0.5f, 0, -10}); }},
        {"the camera's background", [](ChangingScene& s) { s.camera->m_BackgroundColor = {0.5f, 0, 0, 1}; }},
        {"an image recoloured", [](ChangingScene& s) { s.image->SetColor({0, 1, 0, 1}); }},
        {"a text replaced", [](ChangingScene& s) { s.label->SetText("Goodbye"); }},
        {"a widget moved", [](ChangingScene& s) { RectTransform::Of(s.image->GetObject()).SetAnchoredPosition({40, 300}); }},
        {"a scroll view moved", [](ChangingScene& s) { s.scroll->SetVerticalNormalizedPosition(0.5f); }},
        {"a tween running", [](ChangingScene& s) { Tween::Move(s.blue->GetTransform(), {1.5f, 2, 0}, 0.25f); }, 15},
        {"a sprite fading", [](ChangingScene& s) { Tween::Fade(*s.blue, 0, 0.25f); }, 14},
        {"a dissolve running", [](ChangingScene& s) { Tween::MaterialFloat(*s.blue, Material::DISSOLVE_PROPERTY, 0.5f, 0.25f); }, 15},
        {"a particle burst", [](ChangingScene& s) { s.particles->Play(); }, 30},
        {"a clip playing", [](ChangingScene& s) { s.animation->Play("Slide"); }, 30},
        {"a scroll view scrolling", [](ChangingScene& s) { Tween::ScrollVertical(*s.scroll, 0.2f, 0.25f); }, 15},
        {"a screen fading", [](ChangingScene& s) { Tween::Fade(*s.group, 0.25f, 0.25f); }, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps one change from hiding or adding to another.
        ChangingScene scene;
        ASSERT_FALSE(scene.StepDraws()) << "still before the change";
        c.change(scene);
        for (int frame = 0; frame < c.framesDrawn; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            // Stops the test at once, as the commands read below would otherwise be those of an
            // earlier frame.
            ASSERT_TRUE(scene.StepDraws());
            const std::vector<Command>& commands = scene.Device().Commands();
            EXPECT_EQ(commands.front().kind, Command::Kind::BeginFrame);
            EXPECT_EQ(commands.back().kind, Command::Kind::EndFrame);
            // A hidden or destroyed object has no draw of its own, yet its old place needs a clear
            // or the things behind it drawn again.
            EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const Command& command) {
                return command.kind == Command::Kind::Draw || command.kind == Command::Kind::Clear;
            })) << "what is gone is drawn over too";
        }
        // A second outlasts the longest change, which takes half of one.
        scene.World().StepFor(1);
        EXPECT_FALSE(scene.StepDraws()) << "once it is over, nothing more is drawn";
    }
}

TEST(FrameChangesTest, APartialFrameRedrawsOnlyWhatReachesIntoTheChangedRegion)
{
    ChangingScene scene;
    // The red square, 128 pixels wide, moves 64 pixels right: one region from
    // where it was to where it is, a pixel to spare around it.
    const Vec3 from = scene.red->GetTransform().Position();
    // Taken before the move and still valid after it, because the camera stays where it is.
    const Vec3 fromScreen = scene.camera->WorldToScreenPoint(from);
    scene.red->GetTransform().SetPosition(from + Vec3{0.5f, 0, 0});
    ASSERT_TRUE(scene.StepDraws());
    const std::vector<Rect> regions = scene.LastRegions();
    ASSERT_EQ(regions.size(), 1u);
    // One unit is 128 pixels on screen, so half a unit is 64. The region starts 64 + 1 pixels left
    // of the old centre and is 128 + 64 + 2 = 194 wide and 128 + 2 = 130 high.
    EXPECT_EQ(regions[0], (Rect{fromScreen.x - 65, fromScreen.y - 65, 194, 130}));

    std::vector<std::string> drawn;
    std::vector<std::string> leftAsDrawn;
    // Follows the clip as a device holds it: a SetClip replaces the last one and applies to the
    // calls after it.
    std::optional<Rect> clip;
    for (const Command& command : scene.Device().Commands()) {
        if (command.kind == Command::Kind::SetClip)
            clip = command.clip;
        // Quads without a texture have no name to list, so the plain images of the interface do
        // not show up here.
        if (command.kind == Command::Kind::LeftAsDrawn && command.quad.texture)
            leftAsDrawn.push_back(command.quad.texture->Name());
        if (command.kind != Command::Kind::Draw && command.kind != Command::Kind::Clear)
            continue;
        ASSERT_TRUE(clip.has_value()) << "every call of a partial frame is clipped";
        EXPECT_GE(clip->x, regions[0].x);
        EXPECT_LE(clip->XMax(), regions[0].XMax());
        EXPECT_GE(clip->y, regions[0].y);
        EXPECT_LE(clip->YMax(), regions[0].YMax());
        drawn.push_back(command.kind == Command::Kind::Clear ? "clear" : command.quad.texture->Name());
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"clear", "red"})) << "the blue square and the interface lie outside";
    // "green" is the slider alone, since the other object with that sprite is inactive; "Hello" is
    // the label, whose texture is named after its text.
    EXPECT_EQ(leftAsDrawn, (std::vector<std::string>{"blue", "green", "Hello"})) << "the device hears of what stays in the picture";
}

TEST(FrameChangesTest, DevicesThatKeepLessAreDrawnWhole)
{
    struct Case {
        const char* name;
        RetainedPicture retains;
        bool stillFramesDrawn;
    };
    const Case cases[] = {
        {"a device that keeps nothing draws every frame", RetainedPicture::None, true},
        {"a device that keeps the shown picture draws changed frames whole", RetainedPicture::Whole, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangingScene scene(c.retains);
        EXPECT_EQ(scene.StepDraws(), c.stillFramesDrawn);
        // Forces a whole frame of the unchanged scene. Its number of quads is the measure for the
        // next frame, as a new colour adds and removes none.
        scene.GetCompositor().Invalidate();
        ASSERT_TRUE(scene.StepDraws());
        const size_t wholeFrame = scene.Device().Draws().size();
        scene.red->SetColor({1, 1, 1, 0.5f});
        ASSERT_TRUE(scene.StepDraws());
        EXPECT_TRUE(scene.LastRegions().empty()) << "drawn whole";
        EXPECT_EQ(scene.Device().Draws().size(), wholeFrame) << "every quad of the frame";
    }
}

TEST(FrameChangesTest, APictureHiddenDrawsNothingAndIsDrawnWholeWhenShownOrLost)
{
    ChangingScene scene;
    Compositor& compositor = scene.GetCompositor();
    compositor.SetShown(false);
    scene.red->SetColor({1, 1, 1, 0.5f});
    Tween::Move(scene.blue->GetTransform(), {1.5f, 2, 0}, 0.25f);
    const int skipped = scene.Device().FramesSkipped();
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(scene.StepDraws()) << "hidden, frame " << frame;
    EXPECT_EQ(scene.Device().FramesSkipped(), skipped + 5);
    const int updates = scene.counter->updates;
    compositor.SetShown(true);
    // After five hidden frames the tween is still under way, so a change alone would bring a
    // frame. That it has no regions shows that what was missed is not patched in piece by piece.
    ASSERT_TRUE(scene.StepDraws());
    EXPECT_TRUE(scene.LastRegions().empty()) << "shown again: drawn whole";
    EXPECT_EQ(scene.counter->updates, updates + 1);

    // Lets the tween run out, so that the next frame drawn can only be due to Invalidate.
    scene.World().StepFor(1);
    ASSERT_FALSE(scene.StepDraws());
    compositor.Invalidate();
    ASSERT_TRUE(scene.StepDraws()) << "a lost picture is drawn though nothing changed";
    EXPECT_TRUE(scene.LastRegions().empty());
    EXPECT_FALSE(scene.StepDraws());
}

TEST(FrameChangesTest, ANewDeviceIsDrawnWholeWithItsOwnText)
{
    ChangingScene scene;
    auto replacement = std::make_unique<RecordingRenderDevice>();
    // Taken before the pointer is moved away; the device stays at its address and belongs to the
    // runtime from then on.
    RecordingRenderDevice& device = *replacement;
    // It could take regions, so a whole first frame comes from its being new and not from what it
    // keeps.
    device.SetRetains(RetainedPicture::Regions);
    scene.GetRuntime().SetRenderDevice(std::move(replacement));
    scene.World().Step();
    ASSERT_EQ(device.FramesEnded(), 1);
    EXPECT_TRUE(device.Commands().front().regions.empty());
    const auto madeText = [&](const RecordingRenderDevice::MadeTexture& made) {
        return made.source == RecordingRenderDevice::TextureSource::Text && made.name == "Hello";
    };
    EXPECT_TRUE(std::any_of(device.Textures().begin(), device.Textures().end(), madeText)) << "the label made its text on the new device";

    // A frame drawn elsewhere in between (a benchmark's recorder) is not what this device shows.
    RecordingRenderDevice elsewhere;
    // Goes around the world's step and leaves the scene unchanged. If the compositor took this for
    // the device's last picture, the next step would find nothing to draw; instead the device gets
    // a second frame, drawn whole.
    scene.GetCompositor().Render(scene.GetRuntime(), elsewhere);
    scene.World().Step();
    ASSERT_EQ(device.FramesEnded(), 2);
    EXPECT_TRUE(device.Commands().front().regions.empty());
}

} // namespace
