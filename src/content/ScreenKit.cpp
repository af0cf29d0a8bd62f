/*
 * Supplies the building steps that screen layouts combine. Centred, At and Stretched work out a
 * Placement, AddUi applies it to a new child, and the other helpers add images, labels, buttons or
 * a canvas to such objects. Pictures come from InterfaceArt, whose null result AddArt turns into a
 * flat colour, so layouts need no check of their own. AddPressButton puts an image, a
 * PressedSprite and a Button on one object.
 */
#include "content/ScreenKit.h"

#include <set>

#include "content/PressedSprite.h"
#include "framework/utils/Screen.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Content::Kit {

namespace {

/// Interface pictures already reported missing in a runtime.
struct MissingArt {
    std::set<std::string, std::less<>> reported;
};

bool IsSliced(const Engine::Sprite& sprite)
{
    return !sprite.border.IsEmpty();
}

} // namespace

Placement Centred(Engine::Vec2 centre, Engine::Vec2 size)
{
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size};
}

// With anchor {0, 1} and offset {32, -32}, the rectangle's top left corner sits 32 units in from
// the parent's top left corner on both axes.
Placement At(Engine::Vec2 anchor, Engine::Vec2 offset, Engine::Vec2 size)
{
    return {anchor, anchor, anchor, offset, size};
}

// Stretched(10, 20, 30, 0) gives position (-10, 10) and size delta (-40, -20); in a 640 x 1136
// parent that is a 600 x 1116 rectangle.
Placement Stretched(float left, float bottom, float right, float top)
{
    // With the anchors at the corners, the size delta is what the insets take
    // away, and the position centres the rectangle between them.
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) / 2, (bottom - top) / 2}, {-(left + right), -(bottom + top)}};
}

Engine::Object& AddUi(Engine::Object& parent, std::string name, const Placement& placement)
{
    auto object = std::make_unique<Engine::Object>(std::move(name));
    object->SetLayer(Engine::Layers::UI);
    auto& rect = object->AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin(placement.anchorMin);
    rect.SetAnchorMax(placement.anchorMax);
    rect.SetPivot(placement.pivot);
    rect.SetSizeDelta(placement.size);
    rect.SetAnchoredPosition(placement.position);
    return parent.AddChild(std::move(object));
}

Engine::RectTransform& RectOf(Engine::Object& object)
{
    return Engine::RectTransform::Of(object);
}

std::shared_ptr<Engine::Sprite> InterfaceArt(std::string_view name)
{
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // Returns before the file lookup, so a run without a device reports no picture as missing.
    if (!runtime.GetRenderDevice())
        return nullptr;
    const std::string path = "UI/" + std::string(name);
    if (!runtime.GetResources().FindFile(path, {".png"})) {
        if (runtime.Service<MissingArt>().reported.emplace(path).second)
            Engine::Log::ErrorFormat("interface picture {} is missing; a flat colour stands in for it", path);
        return nullptr;
    }
    return LoadInterfaceSprite(runtime, name);
}

Engine::Image& AddArt(Engine::Object& object, std::string_view name, Engine::Color fallback, bool takesInput)
{
    auto& image = object.AddComponent<Engine::Image>();
    std::shared_ptr<Engine::Sprite> sprite = InterfaceArt(name);
    if (sprite && IsSliced(*sprite))
        SliceImage(image);
    // The colour and the slicing are settled before the next line moves the sprite away, since
    // `sprite` is null after that.
    image.SetColor(sprite ? Palette::WHITE : fallback);
    image.SetSprite(std::move(sprite));
    image.m_RaycastTarget = takesInput;
    return image;
}

PressedSprite& AddPressButton(Engine::Object& object, std::string_view name, Engine::Color fallback, std::function<void()> onClick)
{
    Engine::Image& image = AddArt(object, name, fallback, true);
    auto& look = object.AddComponent<PressedSprite>();
    look.m_Image = &image;
    // Null when the art is missing; PressedSprite then leaves the image alone and moves only the
    // face.
    look.m_Normal = image.GetSprite();
    // For "button-sun" this looks up "UI/button-sun-pressed". A missing twin is logged under its
    // own path, and the button keeps its normal look while held.
    look.m_Pressed = InterfaceArt(std::string(name) + "-pressed");
    auto& button = object.AddComponent<Engine::Button>();
    // The pressed twin shows the press; no grey tint on top of it.
    button.m_Colors.pressed = button.m_Colors.normal;
    button.AddClickListener(std::move(onClick));
    return look;
}

Engine::Label& AddText(Engine::Object& object, std::string text, int size, bool bold, Engine::Color color)
{
    Engine::Label& label = AddLabel(object, std::move(text), size, bold);
    label.SetColor(color);
    label.SetWrap(false);
    return label;
}

Engine::Object& AddScreenCanvas(Engine::Object& root)
{
    Engine::Object& canvasObject = AddUi(root, "Canvas", Stretched());
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
    canvas.m_Scaler.referenceResolution = {Orvel::Utils::Screen::REFERENCE_WIDTH, Orvel::Utils::Screen::REFERENCE_HEIGHT};
    canvas.m_Scaler.matchWidthOrHeight = Orvel::Utils::Screen::GetCanvasScalerMatch();
    return canvasObject;
}

Engine::Image& AddPaper(Engine::Object& parent)
{
    Engine::Object& paper = AddUi(parent, "Paper", Stretched());
    Engine::Image& image = AddArt(paper, "paper-dots", Palette::PAPER);
    // Set after AddArt, which may have chosen slices, so that the dots repeat over the area and
    // are not stretched.
    image.m_Type = Engine::Image::Type::Tiled;
    return image;
}

} // namespace Content::Kit
