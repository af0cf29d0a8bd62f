#include "platform/ads/TestAdvertLayout.h"

#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Ads::Layout {

namespace {

/// Below this width-to-height ratio a screen is tall: the canvas keeps its width.
constexpr float STANDARD_SCREEN_RATIO = 0.5625f;

/// Interface pictures already reported missing in this runtime.
struct MissingArt {
    std::set<std::string, std::less<>> reported;
};

} // namespace

Engine::Object& AddOverlayCanvas(Engine::Object& parent, std::string name, int sortingOrder)
{
    Engine::Object& object = AddUiObject(parent, std::move(name));
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(sortingOrder);
    canvas.m_Scaler.referenceResolution = REFERENCE_CANVAS;
    const Engine::DeviceInfo& device = (parent.GetRuntime() ? *parent.GetRuntime() : Engine::Runtime::Current()).Device();
    const float ratio = device.screenHeight > 0 ? static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight) : 1;
    canvas.m_Scaler.matchWidthOrHeight = ratio >= STANDARD_SCREEN_RATIO ? 1.0f : 0.0f;
    return object;
}

Engine::Object& AddUiObject(Engine::Object& parent, std::string name)
{
    auto object = std::make_unique<Engine::Object>(std::move(name));
    object->SetLayer(Engine::Layers::UI);
    object->AddComponent<Engine::RectTransform>();
    return parent.AddChild(std::move(object));
}

Engine::RectTransform& Place(Engine::Object& object, Engine::Vec2 anchor, Engine::Vec2 centre, Engine::Vec2 size)
{
    Engine::RectTransform& rect = Engine::RectTransform::Of(object);
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return rect;
}

Engine::RectTransform& Stretch(Engine::Object& object, float inset)
{
    Engine::RectTransform& rect = Engine::RectTransform::Of(object);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMin({inset, inset});
    rect.SetOffsetMax({-inset, -inset});
    return rect;
}

Engine::Label& AddLabel(Engine::Object& parent, std::string name, std::string text, const LabelStyle& style, Engine::Vec2 anchor,
                        Engine::Vec2 centre, Engine::Vec2 size)
{
    Engine::Object& object = AddUiObject(parent, std::move(name));
    Place(object, anchor, centre, size);
    auto& label = object.AddComponent<Engine::Label>();
    label.SetText(std::move(text));
    label.SetFontSize(style.size);
    label.SetBold(style.bold);
    label.SetColor(style.color);
    label.SetWrap(style.wrap);
    label.SetAlignment(style.alignment);
    // Text never takes the pointer: the widget below it does.
    label.m_RaycastTarget = false;
    return label;
}

bool ApplyArt(Engine::Image& image, std::string_view path, Engine::Color artTint, Engine::Color fallback)
{
    // The image may sit in a scene still being built, not yet live.
    Engine::Runtime& runtime = Engine::Runtime::Current();
    std::shared_ptr<Engine::Sprite> sprite;
    // Without a render device nothing draws, and there is nothing to load the picture into.
    if (runtime.GetRenderDevice()) {
        if (runtime.GetResources().FindFile(path, {".png"}))
            sprite = Engine::SpriteLoader::Of(runtime).LoadSprite(path);
        else if (runtime.Service<MissingArt>().reported.emplace(path).second)
            Engine::Log::ErrorFormat("interface picture {} is missing; a flat colour stands in for it", path);
    }
    image.SetSprite(sprite);
    image.SetColor(sprite ? artTint : fallback);
    // Pictures with a border are panels and buttons that stretch by their
    // slices; the others are icons that keep their shape.
    const bool sliced = sprite && !sprite->border.IsEmpty();
    image.m_Type = sliced ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple;
    image.m_PreserveAspect = sprite && !sliced;
    return sprite != nullptr;
}

} // namespace Ads::Layout
