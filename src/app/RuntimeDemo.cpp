/*
 * Plays a short show in two scenes, driven by components once the scenes are built. In the first
 * scene, Workshop instantiates level 1 and its coBuild routine launches one FlyIn per piece at a
 * fixed interval; the callback at the end of a flight reveals the piece in its place and advances
 * the counter. The routine then shows the finished picture and loads the second scene, where
 * Gardener raises a stored run count. Flights overlap the routine, so its waits have to be long
 * enough for the last landing.
 */
#include "app/RuntimeDemo.h"

#include <string>

#include "audio/AudioManager.h"
#include "content/LevelLoader.h"
#include "gameplay/HintController.h"
#include "gameplay/LevelController.h"
#include "gameplay/PieceController.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/SpriteTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace App {

namespace {

using namespace Engine;

constexpr const char* WORKSHOP_SCENE = "Demo Workshop";
constexpr const char* GARDEN_SCENE = "Demo Garden";
constexpr Color BACKDROP{0.97f, 0.94f, 0.87f, 1};
constexpr Color INK{0.27f, 0.22f, 0.2f, 1};
constexpr float FLIGHT_SECONDS = 0.6f;
// Shorter than FLIGHT_SECONDS, so flights overlap: a piece launched 0.45 s after another leaves
// while the earlier one still has 0.15 s to fly.
constexpr float PIECE_INTERVAL_SECONDS = 0.45f;

float Now(const Component& component)
{
    return component.GetRuntime().GetTime().GameTime();
}

void AddCamera(Scene& scene)
{
    Object& object = scene.CreateRoot("Main Camera");
    object.SetTag(Camera::MAIN_CAMERA_TAG);
    object.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = object.AddComponent<Camera>();
    camera.m_OrthographicSize = 6.4f;
    camera.m_ClearFlags = Camera::ClearFlags::SolidColor;
    camera.m_BackgroundColor = BACKDROP;
    // A mask with the default layer's bit alone. The labels and their canvases are put on the UI
    // layer, so this camera does not pick them up.
    camera.m_CullingMask = 1u << Layers::DEFAULT;
}

void AddAudio(Scene& scene)
{
    Object& root = scene.CreateRoot("Audio");
    auto source = [&root](const char* name) -> AudioSource& {
        return root.AddChild(std::make_unique<Object>(name)).AddComponent<AudioSource>();
    };
    AudioSource& music = source("Bgm");
    music.SetLoop(true);
    AudioSource& effects = source("Sfx");
    AudioSource& voice = source("Voice");
    AudioManager& manager = root.AddComponent<AudioManager>();
    manager.m_BgmSource = &music;
    manager.m_SfxSource = &effects;
    manager.m_VoiceSource = &voice;
}

/// An overlay canvas with one centred label; returns the label.
Label& AddCanvasLabel(Scene& scene, const char* name, Vec2 anchor, int fontSize)
{
    Object& canvasObject = scene.CreateRoot(name);
    canvasObject.SetLayer(Layers::UI);
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>().SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    auto labelObject = std::make_unique<Object>("Label");
    labelObject->SetLayer(Layers::UI);
    auto& rect = labelObject->AddComponent<RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta({680, 90});
    auto& label = labelObject->AddComponent<Label>();
    label.SetFontSize(fontSize);
    label.SetColor(INK);
    label.SetAlignment(TextAnchor::MiddleCenter);
    // The move hands over ownership, not the object itself, so the label reference taken above
    // stays valid for the caller.
    canvasObject.AddChild(std::move(labelObject));
    return label;
}

// Silent when there is no audio manager, so the tween callbacks and the routine can call it
// without a check.
void PlaySound(const char* name)
{
    if (AudioManager* audio = AudioManager::instance())
        audio->PlaySfx(name);
}

/// Builds level 1 piece by piece, then moves on to the second scene.
class Workshop : public Component {
public:
    Handle<Label> m_Counter;

    void Start() override
    {
        if (AudioManager* audio = AudioManager::instance())
            audio->PlayBgm("bgm");
        auto levelTemplate = GetRuntime().GetResources().LoadTemplate(std::string(Content::LEVEL_PATH_PREFIX) + "1");
        // Without the template the routine is never started: the scene stays up with this message
        // and the second scene is not loaded.
        if (!levelTemplate) {
            Log::Error("the demo needs level 1; build the assets first");
            SetText("Level 1 is missing");
            return;
        }
        Object& level = GetRuntime().Instantiate(*levelTemplate);
        level.GetTransform().SetPosition({0, 1.2f, 0});
        m_Level = level.GetComponent<LevelController>();
        Log::InfoFormat("[{:5.2f}s] level 1 made from its template: {} parts, {} pieces", Now(*this), m_Level->m_LstHints.size(),
                        m_Level->m_LstSprites.size());
        StartRoutine(coBuild(this));
    }

private:
    void SetText(const std::string& text)
    {
        if (Label* counter = m_Counter.Get())
            counter->SetText(text);
    }

    // Flies a temporary sprite to `place`, whose own renderer gets full alpha only on landing.
    // `number` indexes the level's sprite list directly, so it must be from 0 to the list's size
    // less one.
    void FlyIn(Object& place, int number)
    {
        Object& flier = GetRuntime().CreateObject("piece " + std::to_string(number));
        const Vec3 target = place.GetTransform().Position();
        // Starting at the target's own x makes the flight a straight rise on screen from y -7.
        flier.GetTransform().SetPosition({target.x, -7, 0});
        flier.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
        auto& renderer = flier.AddComponent<SpriteRenderer>();
        renderer.SetSprite(m_Level->m_LstSprites[static_cast<size_t>(number)]);
        renderer.SetSortingOrder(PieceController::DRAGGED_SORTING_ORDER);
        Tween::Scale(flier.GetTransform(), 1, FLIGHT_SECONDS);
        // The callback runs long after this call has returned, so it captures handles rather than
        // the local references. Each handle is checked separately: if the place has gone, the
        // flier is still destroyed and the counter still advances.
        Handle<Object> flierHandle(&flier);
        Handle<SpriteRenderer> placeRenderer(place.GetComponent<SpriteRenderer>());
        Handle<Workshop> self(this);
        Tween::Move(flier.GetTransform(), target, FLIGHT_SECONDS).SetEase(Ease::OutBack).OnComplete([flierHandle, placeRenderer, self, number] {
            if (Object* piece = flierHandle.Get())
                piece->Destroy();
            if (SpriteRenderer* renderer = placeRenderer.Get())
                renderer->SetColor(renderer->GetColor().WithAlpha(1));
            PlaySound("Click");
            if (Workshop* workshop = self.Get()) {
                // Counts landings instead of showing the piece's number, since pieces come in the
                // order of the parts' children. With 12 sprites the third landing reads "3 / 12
                // pieces" whichever piece it was.
                ++workshop->m_Placed;
                workshop->SetText(std::to_string(workshop->m_Placed) + " / " + std::to_string(workshop->m_Level->m_LstSprites.size()) + " pieces");
                Log::InfoFormat("[{:5.2f}s] piece {} snapped into its place", Now(*workshop), number);
            }
        });
    }

    // Walks the parts in list order and each part's children by index, launching a piece and then
    // waiting. The scene change comes after 1 + 0.45 per piece + 0.8 + 2.5 s, so 10 pieces take
    // about 8.8 s. DEMO_SECONDS in the header is a separate constant: check it when changing a
    // wait here or the number of pieces.
    static Routine coBuild(Workshop* self)
    {
        co_await WaitSeconds{1.0f};
        for (const Handle<HintController>& partHandle : self->m_Level->m_LstHints) {
            // An empty part handle ends the whole routine: no finished picture, no sound and no
            // second scene.
            if (!partHandle)
                co_return;
            Object* part = &partHandle->GetObject();
            Log::InfoFormat("[{:5.2f}s] part \"{}\" begins", Now(*self), part->Name());
            for (int i = 0; i < part->ChildCount(); ++i) {
                Object& place = *part->Child(i);
                // A place's name is its piece number in text, "7" for sprite 7. std::stoi throws
                // when the name does not start with a number, so the template's child names are
                // part of this contract.
                self->FlyIn(place, std::stoi(place.Name()));
                co_await WaitSeconds{PIECE_INTERVAL_SECONDS};
            }
        }
        // The last piece has already flown for the 0.45 s interval; these 0.8 s bring it to 1.25 s
        // against a 0.6 s flight, so its callback has run before the finished picture appears.
        co_await WaitSeconds{FLIGHT_SECONDS + 0.2f};
        if (Object* finished = self->m_Level->m_SpriteCompleted.Get())
            finished->SetActive(true);
        PlaySound("Completed");
        self->SetText("Completed!");
        Object& sparkles = self->GetRuntime().CreateObject("Sparkles");
        // The same x and y as the level, one unit nearer to the camera at z -10.
        sparkles.GetTransform().SetPosition({0, 1.2f, -1});
        auto& burst = sparkles.AddComponent<ParticleSystem>();
        burst.m_Settings.count = 60;
        burst.m_Settings.colors = {{1, 0.8f, 0.3f, 1}, {0.95f, 0.45f, 0.4f, 1}, {0.45f, 0.75f, 0.95f, 1}};
        burst.m_Settings.softDots = true;
        // One above the finished picture's order, so that the picture does not cover the dots.
        burst.SetSortingOrder(Content::FINISHED_SORTING_ORDER + 1);
        burst.Play();
        Log::InfoFormat("[{:5.2f}s] the picture is complete", Now(*self));
        co_await WaitSeconds{2.5f};
        Log::InfoFormat("[{:5.2f}s] switching to the second scene", Now(*self));
        // Single mode replaces this scene, which is why the wait above comes first: the finished
        // picture stays in view for 2.5 s.
        self->GetRuntime().Scenes().LoadScene(GARDEN_SCENE, LoadSceneMode::Single);
    }

    Handle<LevelController> m_Level;
    int m_Placed = 0;
};

/// Counts the runs in the key-value store and shows the count.
class Gardener : public Component {
public:
    Handle<Label> m_Message;

    void Start() override
    {
        KeyValueStore& store = GetRuntime().Store();
        // A missing key counts as 0, so the first run in a data folder shows 1.
        const int runs = store.GetInt("DEMO_RUNS", 0) + 1;
        store.SetInt("DEMO_RUNS", runs);
        // Written out now, so the new count does not depend on a later save.
        store.Flush();
        if (Label* message = m_Message.Get())
            message->SetText("Run " + std::to_string(runs) + " of the demo\n<b>the game itself comes next</b>");
        Log::InfoFormat("[{:5.2f}s] second scene: run {} of the demo in this data folder; the music plays on", Now(*this), runs);
    }
};

void BuildWorkshop(Scene& scene)
{
    AddCamera(scene);
    AddAudio(scene);
    AddCanvasLabel(scene, "Title", {0.5f, 0.93f}, 52).SetText("<b>Piecewise</b> runtime demo");
    Label& counter = AddCanvasLabel(scene, "Counter", {0.5f, 0.12f}, 40);
    counter.SetText("Watch the pieces");
    scene.CreateRoot("Workshop").AddComponent<Workshop>().m_Counter = &counter;
}

// Makes no audio objects of its own; music in this scene relies on the manager from the first
// scene outliving the load.
void BuildGarden(Scene& scene)
{
    AddCamera(scene);
    Label& message = AddCanvasLabel(scene, "Message", {0.5f, 0.5f}, 44);
    scene.CreateRoot("Gardener").AddComponent<Gardener>().m_Message = &message;
}

} // namespace

void StartRuntimeDemo(Runtime& runtime)
{
    // The templates have to be registered before the workshop runs, because its Start looks level
    // 1 up by path.
    Content::RegisterLevelTemplates(runtime);
    runtime.Scenes().RegisterScene(WORKSHOP_SCENE, &BuildWorkshop);
    runtime.Scenes().RegisterScene(GARDEN_SCENE, &BuildGarden);
    // Subscribed before the first LoadScene, so that load is logged too. The callback keeps a
    // reference to the runtime, not a copy.
    runtime.Scenes().SubscribeLoaded([&runtime](Scene& scene, LoadSceneMode) {
        Log::InfoFormat("[{:5.2f}s] scene \"{}\" loaded with {} root objects", runtime.GetTime().GameTime(), scene.Name(), scene.RootCount());
    });
    runtime.Scenes().LoadScene(WORKSHOP_SCENE, LoadSceneMode::Single);
}

} // namespace App
