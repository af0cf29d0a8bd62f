/*
 * Builds the message popup as a tree of objects and registers that builder with the runtime under
 * the popup's scene name. BuildPopup creates the root and its controller first, because the
 * panel's animation and the button listeners need the controller, then hangs canvas, panel and
 * contents below it and gives the finished root to the scene. Pictures go through ShowArt, which
 * falls back to a flat colour when it has no sprite. The controller receives pointers to the
 * animation, labels and buttons, which the tree owns.
 */
#include "content/PopupScene.h"

#include <memory>
#include <set>
#include <string>

#include "framework/utils/Screen.h"
#include "framework/view/SceneDefaultAnimation.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "screens/PopupController.h"

namespace Content {

namespace {

using Orvel::View::SceneDefaultAnimation;

// Colour channels run from 0 to 1, so each byte is divided by 255: 0x3d is 61 and gives about
// 0.24.
constexpr Engine::Color INK{0x3d / 255.0f, 0x35 / 255.0f, 0x53 / 255.0f, 1};
constexpr Engine::Color CARD{1, 1, 1, 1};
constexpr Engine::Color SUN{0xff / 255.0f, 0xd1 / 255.0f, 0x66 / 255.0f, 1};
constexpr Engine::Color BERRY{0xe8 / 255.0f, 0x44 / 255.0f, 0x5a / 255.0f, 1};
// Equal to CARD but used differently: WHITE goes on images that have a picture and on the "!"
// mark, while CARD is a fallback colour.
constexpr Engine::Color WHITE{1, 1, 1, 1};

/// Sizes include the flat shadow drawn 6 units below panels and buttons.
constexpr float SHADOW = 6;
constexpr Engine::Vec2 PANEL_SIZE{512, 484};
constexpr float INSIDE = 32;
constexpr float ICON_SIZE = 96;
constexpr Engine::Vec2 WIDE_BUTTON{240, 102};
// Two of these and the gap take 2 * 208 + 28 = 444 of the 448 units between the panel's side
// margins (512 - 2 * 32), so there are only 4 units to spare.
constexpr Engine::Vec2 PAIR_BUTTON{208, 102};
constexpr float PAIR_GAP = 28;
constexpr int HEADING_SIZE = 40;
constexpr int BUTTON_SIZE = 36;
constexpr int BODY_SIZE = 28;
constexpr Engine::Vec2 TOP{0.5f, 1};
constexpr Engine::Vec2 BOTTOM{0.5f, 0};
constexpr Engine::Vec2 MIDDLE{0.5f, 0.5f};

/// Interface pictures already reported missing in this runtime.
struct MissingPopupArt {
    // Holds paths without their extension, as ShowArt receives them.
    std::set<std::string, std::less<>> reported;
};

/// Shows the baked interface picture on the image (sliced when it has a
/// border), or a flat colour while it is missing; a missing picture is logged
/// once per runtime.
bool ShowArt(Engine::Image& image, std::string_view path, Engine::Color fallback)
{
    Engine::Runtime& runtime = Engine::Runtime::Current();
    std::shared_ptr<Engine::Sprite> sprite;
    // Without a render device the sprite stays null and nothing is looked up or logged, so such a
    // run shows flat colours without error messages.
    if (runtime.GetRenderDevice()) {
        // The path carries no extension, so the lookup supplies ".png". In the missing case,
        // emplace reports true only for a path not yet in the set, which keeps the log to one line
        // for each picture.
        if (runtime.GetResources().FindFile(path, {".png"}))
            sprite = Engine::SpriteLoader::Of(runtime).LoadSprite(path);
        else if (runtime.Service<MissingPopupArt>().reported.emplace(path).second)
            Engine::Log::ErrorFormat("interface picture {} is missing; a flat colour stands in for it", path);
    }
    image.SetSprite(sprite);
    // A picture gets white so that the fallback colour does not tint it.
    image.SetColor(sprite ? WHITE : fallback);
    // Panels and buttons stretch by their slices; icons keep their shape.
    const bool sliced = sprite && !sprite->border.IsEmpty();
    image.m_Type = sliced ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple;
    // A flat colour must fill its whole rectangle, so the aspect is kept only when there is a
    // sprite without a border.
    image.m_PreserveAspect = sprite && !sliced;
    return sprite != nullptr;
}

// Both anchors are the same point, so the size delta is the real size and `centre` is an offset
// from that point. The pivot is not set here: the offset reaches the rectangle's middle only
// because the transform's default pivot is there.
Engine::Object& AddUiChild(Engine::Object& parent, const char* name, Engine::Vec2 anchor, Engine::Vec2 centre, Engine::Vec2 size)
{
    auto object = std::make_unique<Engine::Object>(name);
    object->SetLayer(Engine::Layers::UI);
    auto& rect = object->AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return parent.AddChild(std::move(object));
}

Engine::Label& AddLabel(Engine::Object& parent, const char* name, const char* text, int size, bool bold, Engine::Color color,
                        Engine::Vec2 anchor, Engine::Vec2 centre, Engine::Vec2 box)
{
    Engine::Object& object = AddUiChild(parent, name, anchor, centre, box);
    auto& label = object.AddComponent<Engine::Label>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetBold(bold);
    label.SetColor(color);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    // Keeps the label from catching the pointer in place of the button under it.
    label.m_RaycastTarget = false;
    return label;
}

/// A button with a baked picture (or a flat colour) and a label; a click calls tap on the popup.
Engine::Object& AddButton(Engine::Object& panel, const char* name, const char* text, const char* art, Engine::Color fallback,
                          Engine::Vec2 centre, Engine::Vec2 size, PopupController& popup, void (PopupController::*tap)())
{
    Engine::Object& object = AddUiChild(panel, name, BOTTOM, centre, size);
    ShowArt(object.AddComponent<Engine::Image>(), art, fallback);
    // The label sits on the button's face, above its shadow.
    AddLabel(object, "Text", text, BUTTON_SIZE, true, INK, MIDDLE, {0, SHADOW / 2}, {size.x - 32, size.y - SHADOW - 16});
    // The listener keeps a handle, not a reference, and resolves it at each click; if the
    // controller is gone, the click does nothing.
    object.AddComponent<Engine::Button>().AddClickListener([controller = Engine::Handle<PopupController>(&popup), tap] {
        if (PopupController* live = controller.Get())
            (live->*tap)();
    });
    return object;
}

void BuildPopup(Engine::Scene& scene)
{
    auto root = std::make_unique<Engine::Object>(PopupController::POPUP_SCENE_NAME);
    PopupController& popup = root->AddComponent<PopupController>();

    auto canvasObject = std::make_unique<Engine::Object>("Canvas");
    canvasObject->SetLayer(Engine::Layers::UI);
    canvasObject->AddComponent<Engine::RectTransform>();
    auto& canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
    // The same reference size and match value as in Kit::AddScreenCanvas, so the sizes above are
    // in reference canvas units.
    canvas.m_Scaler.referenceResolution = {Orvel::Utils::Screen::REFERENCE_WIDTH, Orvel::Utils::Screen::REFERENCE_HEIGHT};
    canvas.m_Scaler.matchWidthOrHeight = Orvel::Utils::Screen::GetCanvasScalerMatch();
    Engine::Object& canvasRoot = root->AddChild(std::move(canvasObject));

    Engine::Object& panel = AddUiChild(canvasRoot, "Panel", MIDDLE, {0, 0}, PANEL_SIZE);
    ShowArt(panel.AddComponent<Engine::Image>(), "UI/panel", CARD);
    panel.AddComponent<Engine::CanvasGroup>();
    auto& animation = panel.AddComponent<SceneDefaultAnimation>();
    animation.m_AnimationType = SceneDefaultAnimation::AnimationType::Scale;
    // The link goes both ways: the animation gets the controller here and the controller gets the
    // animation below.
    animation.SetController(&popup);
    popup.Animation = &animation;

    // The offset is -(32 + 48) = -80, which puts the icon's upper edge 32 units below the panel's.
    Engine::Object& icon = AddUiChild(panel, "Icon", TOP, {0, -(INSIDE + ICON_SIZE / 2)}, {ICON_SIZE, ICON_SIZE});
    auto& iconImage = icon.AddComponent<Engine::Image>();
    iconImage.m_RaycastTarget = false;
    // Without the picture, a 64-unit berry square with a white "!" takes its place. The centre
    // stays at -80, so only the size changes.
    if (!ShowArt(iconImage, "UI/icon-warning", BERRY)) {
        Engine::RectTransform::Of(icon).SetSizeDelta({64, 64});
        AddLabel(icon, "Mark", "!", HEADING_SIZE, true, WHITE, MIDDLE, {0, 0}, {64, 64});
    }
    // The box is 512 - 64 - 32 = 416 wide and covers 148 to 204 units below the panel's top, clear
    // of the icon, which ends at 128.
    popup.m_Title = &AddLabel(panel, "Title", PopupData::DEFAULT_TITLE, HEADING_SIZE, true, INK, TOP, {0, -176}, {PANEL_SIZE.x - 2 * INSIDE - 32, 56});
    // Starts empty, and covers 216 to 320 units below the panel's top. Wrapping keeps a long
    // message within the 416 units of width.
    Engine::Label& text = AddLabel(panel, "Text", "", BODY_SIZE, false, INK, TOP, {0, -268}, {PANEL_SIZE.x - 2 * INSIDE - 32, 104});
    text.SetWrap(true);
    popup.m_Text = &text;

    // 6 + 32 + 51 = 89, so the button's lower edge is 38 units up: the margin counts from the
    // panel's face, not from its shadow. The upper edge is at 140, and the message box ends at 484
    // - 320 = 164, leaving 24 between them. The pair uses this value too, which holds while both
    // button sizes have the same height.
    const float buttonY = SHADOW + INSIDE + WIDE_BUTTON.y / 2;
    // (208 + 28) / 2 = 118, so Yes covers -222 to -14 and No 14 to 222 around the panel's middle.
    const float pairOffset = (PAIR_BUTTON.x + PAIR_GAP) / 2;
    // Yes calls the same OkButtonTap, which takes no argument, so the call itself does not tell
    // which of the two was tapped.
    popup.m_OkButton = &AddButton(panel, POPUP_OK_BUTTON_NAME, "OK", "UI/button-sun", SUN, {0, buttonY}, WIDE_BUTTON, popup,
                                  &PopupController::OkButtonTap);
    // Yes leaves; No, the safe choice, is the main action.
    popup.m_YesButton = &AddButton(panel, POPUP_YES_BUTTON_NAME, "Yes", "UI/button-card", CARD, {-pairOffset, buttonY}, PAIR_BUTTON, popup,
                                   &PopupController::OkButtonTap);
    popup.m_NoButton = &AddButton(panel, POPUP_NO_BUTTON_NAME, "No", "UI/button-sun", SUN, {pairOffset, buttonY}, PAIR_BUTTON, popup,
                                  &PopupController::CancelButtonTap);
    // OK covers -120 to 120 and would overlap the pair, so the popup starts with OK alone.
    popup.m_YesButton->SetActive(false);
    popup.m_NoButton->SetActive(false);

    // Moving the owning pointer does not move the objects, so the pointers stored in the
    // controller stay valid.
    scene.AddRoot(std::move(root));
}

} // namespace

void RegisterPopupScene(Engine::Runtime& runtime)
{
    runtime.Scenes().RegisterScene(PopupController::POPUP_SCENE_NAME, &BuildPopup);
}

} // namespace Content
