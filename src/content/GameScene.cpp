/*
 * Builds the play screen's whole object tree in code and registers it as a scene. BuildGame makes
 * the root with its GameController, then the camera carrying the BoardFrame, because the later
 * builders need both. Each builder adds one part and stores pointers to what changes during play
 * in the controller, the hint or the frame. The vertical layout is worked out once per build in
 * BuildFrontCanvas, upwards from the banner strip. Clicks reach the controller through handles, so
 * a late click on a destroyed screen does nothing.
 */
#include "content/GameScene.h"

#include <algorithm>
#include <memory>

#include "content/BoardFrame.h"
#include "content/Interface.h"
#include "content/ItemTemplate.h"
#include "content/LevelLoader.h"
#include "content/PressedSprite.h"
#include "framework/utils/Banner.h"
#include "framework/utils/Screen.h"
#include "framework/view/DontChangeCanvasCamera.h"
#include "gameplay/GameController.h"
#include "gameplay/Hand.h"
#include "gameplay/Hint.h"
#include "platform/android/JavaBridge.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace Content {

namespace {

using Engine::Object;
using Engine::RectTransform;
using Engine::Vec2;

/// Margins of the reference canvas.
constexpr float SIDE_MARGIN = 32;
/// The header: round buttons 96 across (102 with their shadow), centred 76 down.
constexpr float HEADER_CENTRE_Y = 76;
constexpr Vec2 ROUND_BUTTON_SIZE{96, 102};
/// The board's slot: from under the header down to the counter row.
constexpr float SLOT_TOP = 140;
/// Above the banner strip, from the bottom up: a gap, the list's strip (160
/// and its 6 of shadow), a gap, the counter row (48), a gap, then the slot.
constexpr float STRIP_GAP = 14;
constexpr Vec2 STRIP_SIZE{608, 166};
constexpr float STRIP_SHADOW = 6;
constexpr float LIST_HEIGHT = 150;
constexpr float LIST_SIDE_INSET = 16;
constexpr float ROW_GAP = 16;
constexpr float ROW_HEIGHT = 48;
constexpr float SLOT_GAP = 12;
/// The counter's fixed box (its digits change) and the progress bar beside it.
constexpr Vec2 COUNTER_SIZE{150, ROW_HEIGHT};
constexpr float PROGRESS_LEFT = 196;
constexpr float PROGRESS_HEIGHT = 32;
constexpr float PROGRESS_FILL_INSET = 6;
/// The Next pill over the list.
constexpr Vec2 NEXT_SIZE{320, 102};
/// The hint's badge, on the button's upper right.
constexpr Vec2 BADGE_SIZE{48, 44};
constexpr Vec2 BADGE_OFFSET{36, 34};
/// The hand's glove, touching with its fingertip 20 units in from its upper left.
constexpr Vec2 HAND_SIZE{108, 134};
constexpr Vec2 HAND_FINGERTIP{20, 20};
/// The pens lean on the card's lower right corner.
constexpr Vec2 PENS_SIZE{112, 168};
// Measured from the slot's lower right corner to the centre of the art. With a size of 112 x 168
// the pens reach 48 past the slot's right edge and 20 below its bottom.
constexpr Vec2 PENS_FROM_SLOT_CORNER{-8, 64};
/// The board's camera.
constexpr float CAMERA_Z = -10;
/// The card canvases sit just behind and in front of the board's plane.
constexpr float CARD_Z = 1;
// The camera stands at z = -10, so a smaller z is nearer to it: the corners are 9.5 away, the
// board's plane 10 and the card 11.
constexpr float CORNERS_Z = -0.5f;
/// The completion particles: thrown up from under the board's middle.
constexpr Engine::Vec3 PARTICLES_POSITION{0, -2.5f, -1};

/// Names of the confetti shapes of the completion particles.
constexpr const char* CONFETTI[] = {"confetti-piece", "confetti-star", "confetti-heart", "confetti-dot", "confetti-squiggle", "confetti-strip",
                                    "sparkle"};

// A short way to load interface sprites by name. It keeps only a reference to the runtime, so it
// must not outlive it; the sprites it returns are shared and stay valid after the Art object is
// gone.
struct Art {
    explicit Art(Engine::Runtime& runtime) : m_Runtime(runtime) {}
    std::shared_ptr<Engine::Sprite> operator()(std::string_view name) const { return LoadInterfaceSprite(m_Runtime, name); }
    Engine::Runtime& m_Runtime;
};

// Precondition: the object has a RectTransform. The pointer is dereferenced unchecked, so a plain
// Object, such as the camera's or the particles', must not be passed in.
RectTransform& RectOf(Object& object)
{
    return *object.GetComponent<RectTransform>();
}

Object& AddUi(Object& parent, std::string name)
{
    return parent.AddChild(MakeUiObject(std::move(name)));
}

/// A rectangle anchored at the bottom edge, centred `fromBottom` up from it.
void PlaceFromBottom(RectTransform& rect, float centreX, float fromBottom, Vec2 size)
{
    // Both anchors sit on the parent's lower left corner, so centreX counts from the left edge and
    // not from the middle.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({centreX, fromBottom});
}

Engine::Canvas& MakeCanvas(Object& object, Engine::Canvas::RenderMode mode)
{
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.m_Scaler.referenceResolution = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
    // The match between width and height comes from the screen helper, so the canvases made here
    // all scale by the same rule.
    canvas.m_Scaler.matchWidthOrHeight = Orvel::Utils::Screen::GetCanvasScalerMatch();
    canvas.SetRenderMode(mode);
    return canvas;
}

/// A button of interface art ("UI/<name>", with its "-pressed" twin shown
/// while held) that calls `onClick`; the art keeps its own colours.
PressedSprite& AddButton(Object& object, const Art& art, const std::string& name, bool sliced, std::function<void()> onClick)
{
    // The last argument lets the image take touches, as it does for the list's transparent image
    // below; decorative images leave it out.
    auto& image = AddImage(object, art(name), true);
    if (sliced)
        SliceImage(image);
    auto& look = object.AddComponent<PressedSprite>();
    look.m_Image = &image;
    look.m_Normal = image.GetSprite();
    // The pressed art is found by name alone, so a new button needs a second sprite: "button-back"
    // goes with "button-back-pressed".
    look.m_Pressed = art(name + "-pressed");
    auto& button = object.AddComponent<Engine::Button>();
    // The pressed twin shows the press; no grey tint on top of it.
    button.m_Colors.pressed = button.m_Colors.normal;
    button.AddClickListener(std::move(onClick));
    return look;
}

/// Calls a GameController operation while the screen still exists.
std::function<void()> OnGame(GameController& game, void (GameController::*operation)())
{
    // The closure keeps a handle and not the reference it was given, and looks the controller up
    // again at each click. A captured reference would dangle once the screen is destroyed.
    return [screen = Engine::Handle<GameController>(&game), operation] {
        if (GameController* target = screen.Get())
            (target->*operation)();
    };
}

void BuildHeader(Object& canvas, GameController& game, const Art& art)
{
    Object& back = AddUi(canvas, "Back Button");
    PlaceFromTop(RectOf(back), {SIDE_MARGIN + ROUND_BUTTON_SIZE.x / 2, HEADER_CENTRE_Y}, ROUND_BUTTON_SIZE);
    AddButton(back, art, "button-back", false, OnGame(game, &GameController::OnButtonBack));
    game.m_BackButton = &back;

    Object& title = AddUi(canvas, "Title");
    // The title sits 3 higher than the buttons' centre to line up with their faces. A button 102
    // high centred at 76 covers 25 to 127; without the 6 of shadow the face ends at 121, and its
    // middle is 73.
    PlaceFromTop(RectOf(title), {REFERENCE_WIDTH / 2, HEADER_CENTRE_Y - 3}, {360, 64});
    game.m_TextLevel = &AddLabel(title, "", TextSize::HEADING);
}

void BuildHintButton(Object& parent, GameController& game, const Art& art)
{
    Object& button = AddUi(parent, "Hint Button");
    PlaceFromTop(RectOf(button), {REFERENCE_WIDTH - SIDE_MARGIN - ROUND_BUTTON_SIZE.x / 2, HEADER_CENTRE_Y},
                 ROUND_BUTTON_SIZE);
    auto& hint = button.AddComponent<Hint>();
    hint.m_GameController = &game;
    Engine::Handle<Hint> hintHandle(&hint);
    // The click goes to the Hint component on the button itself, not to the GameController, again
    // through a handle that may have gone empty.
    PressedSprite& look = AddButton(button, art, "button-hint", false, [hintHandle] {
        if (Hint* target = hintHandle.Get())
            target->OnButtonHint();
    });

    Object& badge = AddUi(button, "Badge");
    RectTransform& badgeRect = RectOf(badge);
    badgeRect.SetSizeDelta(BADGE_SIZE);
    badgeRect.SetAnchoredPosition(BADGE_OFFSET);
    // Both badge sprites are loaded up front and kept in the Hint, so changing the badge needs no
    // loading; the image starts with the free one.
    hint.m_FreeBadgeSprite = art("badge-sun");
    hint.m_AdBadgeSprite = art("badge-coral");
    auto& badgeImage = AddImage(badge, hint.m_FreeBadgeSprite);
    SliceImage(badgeImage);
    hint.m_Badge = &badgeImage;
    // The badge is registered as the button's face, the same field that gets the label on the Next
    // pill.
    look.m_Face = &badgeRect;

    Object& count = AddUi(badge, "Count");
    Stretch(RectOf(count), 4, 2, 4, 0);
    hint.m_Text = &AddLabel(count, "", TextSize::SMALL);
    game.m_Hint = &button;
}

void BuildCounterRow(Object& parent, GameController& game, const Art& art, float rowCentre)
{
    Object& counter = AddUi(parent, "Counter");
    PlaceFromBottom(RectOf(counter), SIDE_MARGIN + COUNTER_SIZE.x / 2 - 8, rowCentre, COUNTER_SIZE);
    game.m_TextItemCount = &AddLabel(counter, "", TextSize::BODY);

    // The bar fills what is left beside the counter. On a canvas 640 wide that is 640 - 32 - 196 =
    // 412, so it runs from 196 to 608 with its centre at 402.
    const float width = REFERENCE_WIDTH - SIDE_MARGIN - PROGRESS_LEFT;
    Object& track = AddUi(parent, "Progress");
    PlaceFromBottom(RectOf(track), PROGRESS_LEFT + width / 2, rowCentre, {width, PROGRESS_HEIGHT});
    SliceImage(AddImage(track, art("progress-track")));
    Object& fillArea = AddUi(track, "Fill Area");
    // The inset on all four sides leaves the fill 20 high inside the track's 32. The fill is a
    // child of this area, so its anchors are fractions of the inset width and not of the whole
    // track.
    Stretch(RectOf(fillArea), PROGRESS_FILL_INSET, PROGRESS_FILL_INSET, PROGRESS_FILL_INSET, PROGRESS_FILL_INSET);
    Object& fill = AddUi(fillArea, "Fill");
    // The slider moves the fill's anchors; the fill spans exactly them.
    RectOf(fill).SetSizeDelta({0, 0});
    SliceImage(AddImage(fill, art("progress-fill")));
    auto& slider = track.AddComponent<Engine::Slider>();
    slider.SetFillRect(&RectOf(fill));
    slider.SetValue(0);
    game.m_Progression = &slider;
}

void BuildItemList(Object& canvas, Object& playInterface, GameController& game, const Art& art, float listCentre)
{
    Object& strip = AddUi(playInterface, "Strip");
    // The strip's art has its shadow at the bottom, so its centre lies 3 below the list's. With no
    // banner the list is centred at 100 and the strip at 97, covering 14 to 180.
    PlaceFromBottom(RectOf(strip), REFERENCE_WIDTH / 2, listCentre - STRIP_SHADOW / 2, STRIP_SIZE);
    SliceImage(AddImage(strip, art("strip")));

    // The list hangs on the canvas while its strip hangs on the play interface, so switching that
    // interface off takes the strip away but leaves the list object active.
    Object& list = AddUi(canvas, "Item List");
    PlaceFromBottom(RectOf(list), REFERENCE_WIDTH / 2, listCentre,
                    {STRIP_SIZE.x - 2 * LIST_SIDE_INSET, LIST_HEIGHT});
    // The whole list takes presses and drags, between the entries too.
    AddImage(list, nullptr, true).SetColor({1, 1, 1, 0});
    auto& scroll = list.AddComponent<Engine::ScrollRect>();
    scroll.m_Vertical = false;
    // The mask still clips the entries to the list's rectangle; only its own graphic is not drawn.
    list.AddComponent<Engine::Mask>().m_ShowMaskGraphic = false;

    Object& content = AddUi(list, "Content");
    RectTransform& contentRect = RectOf(content);
    // The content is as high as the list and pinned to its left edge. With the pivot on the left
    // too, a growing width extends to the right and the first entry keeps its place.
    contentRect.SetAnchorMin({0, 0});
    contentRect.SetAnchorMax({0, 1});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({0, 0});
    contentRect.SetAnchoredPosition({0, 0});
    auto& layout = content.AddComponent<Engine::HorizontalLayoutGroup>();
    layout.m_ChildAlignment = Engine::TextAnchor::MiddleLeft;
    // The width starts at zero and follows the entries, which gives the scroll its range without
    // the controller computing one.
    layout.m_FitToChildren = true;
    scroll.SetContent(&contentRect);
    game.m_ScrollRect = &scroll;
    game.m_Content = &contentRect;
}

void BuildNextButton(Object& canvas, GameController& game, const Art& art, float listCentre)
{
    Object& next = AddUi(canvas, "Next Button");
    PlaceFromBottom(RectOf(next), REFERENCE_WIDTH / 2, listCentre, NEXT_SIZE);
    PressedSprite& look = AddButton(next, art, "button-sun", true, OnGame(game, &GameController::OnButtonNext));
    Object& label = AddUi(next, "Label");
    // The bottom inset of 10 and none at the top lift the caption: in a pill 102 high its middle
    // is at 56 instead of 51, which allows for the shadow under the face.
    Stretch(RectOf(label), 24, STRIP_SHADOW + 4, 24, 0);
    AddLabel(label, "Next", TextSize::BUTTON);
    look.m_Face = &RectOf(label);
    // Built inactive at the same spot as the list; the controller holds the pointer needed to show
    // it.
    next.SetActive(false);
    game.m_NextButton = &next;
}

/// The room of the board on the screen, between the header and the counter row.
Object& BuildSlot(Object& canvas, GameController& game, float slotBottom, const Art& art)
{
    Object& slot = AddUi(canvas, "Board Slot");
    RectTransform& slotRect = RectOf(slot);
    // The insets run left, bottom, right, top. Top and bottom are fixed distances, so a taller
    // screen gives all its extra height to the board.
    Stretch(slotRect, SIDE_MARGIN, slotBottom, SIDE_MARGIN, SLOT_TOP);

    Object& missing = AddUi(slot, "Missing Level");
    Stretch(RectOf(missing), 48, 48, 48, 48);
    Engine::Label& note = AddLabel(missing, "This picture is still being drawn.\nPick another one in the library.", TextSize::BODY, false);
    note.SetWrap(true);
    missing.SetActive(false);
    game.m_MissingLevel = &missing;

    Object& pens = AddUi(slot, "Pens");
    RectTransform& pensRect = RectOf(pens);
    pensRect.SetAnchorMin({1, 0});
    pensRect.SetAnchorMax({1, 0});
    pensRect.SetSizeDelta(PENS_SIZE);
    pensRect.SetAnchoredPosition(PENS_FROM_SLOT_CORNER);
    AddImage(pens, art("pens"));
    game.m_Pens = &pens;
    return slot;
}

void BuildHand(Object& canvas, GameController& game, const Art& art)
{
    Object& handObject = AddUi(canvas, "Hand");
    RectTransform& rect = RectOf(handObject);
    rect.SetSizeDelta(HAND_SIZE);
    // The pivot is the fingertip, so placing the hand at a point puts the finger there and not the
    // middle of the glove. Pivots count from the bottom while the fingertip is given from the top,
    // hence 1 - 20 / 134, about 0.85; across it is 20 / 108, about 0.19.
    rect.SetPivot({HAND_FINGERTIP.x / HAND_SIZE.x, 1 - HAND_FINGERTIP.y / HAND_SIZE.y});
    auto& hand = handObject.AddComponent<Hand>();
    hand.m_Image = &AddImage(handObject, art("hand"));
    handObject.SetActive(false);
    game.m_HandTutorial = &rect;
}

/// The front canvas: the screen's buttons, counter, list and hand.
void BuildFrontCanvas(Object& root, GameController& game, const Art& art, BoardFrame& frame)
{
    Object& canvasObject = root.AddChild(MakeUiObject("Canvas"));
    game.SetCanvas(&MakeCanvas(canvasObject, Engine::Canvas::RenderMode::ScreenSpaceCamera));

    // Measured from the screen's bottom. With a banner strip of height B the list's centre is B +
    // 14 + 6 + 80 = B + 100, the counter row's is B + 100 + 83 + 16 + 24 = B + 223, and the slot
    // starts at B + 223 + 24 + 12 = B + 259.
    const float listCentre = BannerStripHeight() + STRIP_GAP + STRIP_SHADOW + (STRIP_SIZE.y - STRIP_SHADOW) / 2;
    const float rowCentre = listCentre + STRIP_SIZE.y / 2 + ROW_GAP + ROW_HEIGHT / 2;
    const float slotBottom = rowCentre + ROW_HEIGHT / 2 + SLOT_GAP;

    Object& slot = BuildSlot(canvasObject, game, slotBottom, art);
    frame.m_Slot = &RectOf(slot);
    BuildHeader(canvasObject, game, art);

    Object& playInterface = AddUi(canvasObject, "Play Interface");
    // Stretched over the full canvas, so positions from the screen's edges mean the same in here
    // as directly on the canvas. The strip and the list, which have different parents, rely on
    // that to line up.
    Stretch(RectOf(playInterface));
    BuildHintButton(playInterface, game, art);
    BuildCounterRow(playInterface, game, art, rowCentre);
    BuildItemList(canvasObject, playInterface, game, art, listCentre);
    game.m_UIWillDisable = &playInterface;

    BuildNextButton(canvasObject, game, art, listCentre);
    BuildHand(canvasObject, game, art);
}

/// The paper behind everything, drawn with the board's camera and not moved by it.
void BuildBackdrop(Object& root, Engine::Camera& camera, const Art& art)
{
    Object& backdrop = root.AddChild(MakeUiObject("Backdrop"));
    // This marker goes on each canvas that is given the board's camera by hand, here and in
    // AddBoardCanvas; the front canvas goes without it and gets no camera in this code.
    backdrop.AddComponent<Orvel::View::DontChangeCanvasCamera>();
    Engine::Canvas& canvas = MakeCanvas(backdrop, Engine::Canvas::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetWorldSortingOrder(BACKDROP_WORLD_ORDER);
    Object& paper = AddUi(backdrop, "Paper");
    Stretch(RectOf(paper));
    auto& image = AddImage(paper, art("paper-dots"));
    image.m_Type = Engine::Image::Type::Tiled;
}

/// A world-space canvas at the board's plane, scaled to the board's units.
Object& AddBoardCanvas(Object& root, std::string name, Engine::Camera& camera, int worldOrder, float z)
{
    Object& object = root.AddChild(MakeUiObject(std::move(name)));
    object.AddComponent<Orvel::View::DontChangeCanvasCamera>();
    Engine::Canvas& canvas = MakeCanvas(object, Engine::Canvas::RenderMode::WorldSpace);
    canvas.SetWorldCamera(&camera);
    canvas.SetWorldSortingOrder(worldOrder);
    // The scale turns canvas units into board units, so the card's sizes can be set in canvas
    // units like the rest of the interface. Depth is not scaled.
    const float scale = 1 / BoardFrame::CANVAS_UNITS_PER_BOARD_UNIT;
    object.GetTransform().SetLocalScale({scale, scale, 1});
    object.GetTransform().SetLocalPosition({0, 0, z});
    return object;
}

void BuildCard(Object& root, Engine::Camera& camera, const Art& art, BoardFrame& frame)
{
    Object& card = AddBoardCanvas(root, "Board Card", camera, CARD_WORLD_ORDER, CARD_Z);
    // The frame gets the rectangles of the card, picture area and corners but no sizes are set
    // here; only the panel and the fillets are stretched to follow their parents.
    frame.m_Card = &RectOf(card);
    Object& panel = AddUi(card, "Panel");
    // The panel's art carries its shadow below the card.
    Stretch(RectOf(panel), 0, -STRIP_SHADOW, 0, 0);
    SliceImage(AddImage(panel, art("panel")));
    Object& picture = AddUi(card, "Picture Area");
    SliceImage(AddImage(picture, art("card-inner-sky")));
    frame.m_PictureArea = &RectOf(picture);

    Object& corners = AddBoardCanvas(root, "Board Corners", camera, CORNERS_WORLD_ORDER, CORNERS_Z);
    Object& fillets = AddUi(corners, "Corners");
    Stretch(RectOf(fillets));
    SliceImage(AddImage(fillets, art("picture-corners")));
    frame.m_Corners = &RectOf(corners);
}

void BuildCompletionParticles(Object& root, GameController& game, const Art& art)
{
    Object& effects = root.AddChild(std::make_unique<Object>("Completion FX"));
    effects.GetTransform().SetLocalPosition(PARTICLES_POSITION);
    // The seed serves twice: it gives each shape its own random sequence, 1 to 7, and the value 1
    // marks the first shape. The test has to come before the seed is raised further down.
    std::uint32_t seed = 1;
    for (const char* shape : CONFETTI) {
        // The first shape is the effect itself; the others play with it.
        const bool first = seed == 1;
        // The first shape's system sits on the parent object and the other six on its children, so
        // the one pointer kept by the controller leads to the whole effect. Seven shapes with a
        // count of 9 make 63 pieces.
        Object& object = first ? effects : effects.AddChild(std::make_unique<Object>(shape));
        auto& particles = object.AddComponent<Engine::ParticleSystem>();
        Engine::ParticleSettings& settings = particles.m_Settings;
        settings.count = 9;
        settings.lifetimeSeconds = 2.6f;
        settings.minSpeed = 6;
        settings.maxSpeed = 11.5f;
        settings.directionDegrees = 90;
        settings.spreadDegrees = 110;
        settings.gravity = 7;
        settings.startSize = 0.42f;
        settings.endSize = 0.3f;
        settings.minSpinDegrees = -300;
        settings.maxSpinDegrees = 300;
        settings.sprite = art(shape);
        particles.m_Seed = seed++;
        // In front of the screen's interface: the picture is done, the party is on top.
        particles.SetInterfaceOrder(0);
        if (first)
            game.m_FXCompleted = &particles;
    }
}

Engine::Camera& BuildCamera(Object& root, GameController& game)
{
    Object& cameraObject = root.AddChild(std::make_unique<Object>("Main Camera"));
    cameraObject.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
    cameraObject.GetTransform().SetLocalPosition({0, 0, CAMERA_Z});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.m_ClearFlags = Engine::Camera::ClearFlags::SolidColor;
    camera.m_BackgroundColor = Palette::PAPER;
    // A mask with a single bit set, so this camera's mask admits the default layer and no other.
    camera.m_CullingMask = 1u << Engine::Layers::DEFAULT;
    game.SetCamera(&camera);
    return camera;
}

void BuildGame(Engine::Scene& scene, Engine::Runtime& runtime)
{
    const Art art(runtime);
    auto root = std::make_unique<Object>(GameController::GAME_SCENE_NAME);
    auto& game = root->AddComponent<GameController>();
    game.m_ItemTemplate = MakeItemTemplate(runtime);

    Engine::Camera& camera = BuildCamera(*root, game);
    // The frame lives on the camera's object and is filled in step by step: the camera here, the
    // card parts in BuildCard and the slot in BuildFrontCanvas. Leaving out one of these calls
    // leaves its pointers unset.
    auto& frame = camera.GetObject().AddComponent<BoardFrame>();
    frame.m_Camera = &camera;
    BuildBackdrop(*root, camera, art);
    BuildCard(*root, camera, art, frame);
    BuildFrontCanvas(*root, game, art, frame);
    BuildCompletionParticles(*root, game, art);
    // Ownership of the tree passes to the scene here. The raw pointers stored during the build
    // stay correct, because the objects keep their addresses when the unique_ptr moves.
    scene.AddRoot(std::move(root));
}

} // namespace

float BannerStripHeight()
{
    // Turns the banner's share of the screen height into logic units; a ratio of 0.1 on a height
    // of 1200 gives 120. The larger value wins, so the strip can grow with the banner but does not
    // shrink below the standard height. Only a Java error leads to the fallback, and other
    // exceptions pass to the caller.
    try {
        const float banner = Orvel::Utils::Banner::GetBannerHeightRatio() * Orvel::Utils::Screen::GetLogicScreenHeight();
        return std::max(BANNER_STRIP_HEIGHT, banner);
    } catch (const Android::JavaError&) {
        // No Android system: the desktop's banner fits the standard strip.
        return BANNER_STRIP_HEIGHT;
    }
}

void RegisterGameScene(Engine::Runtime& runtime)
{
    RegisterLevelTemplates(runtime);
    // The builder runs later, each time the scene is made, and holds the runtime by reference, so
    // the runtime must outlive this registration.
    runtime.Scenes().RegisterScene(GameController::GAME_SCENE_NAME, [&runtime](Engine::Scene& scene) { BuildGame(scene, runtime); });
}

} // namespace Content
