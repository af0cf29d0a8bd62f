/*
 * Supplies the building blocks for interface layouts. A layout creates an object with
 * MakeUiObject, fixes its rectangle with PlaceFromTop or Stretch, and hangs a label or picture on
 * it with AddLabel or AddImage. The helpers keep no state, and the last two return the new
 * component so that the caller can adjust it further.
 */
#include "content/Interface.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Content {

std::unique_ptr<Engine::Object> MakeUiObject(std::string name)
{
    auto object = std::make_unique<Engine::Object>(std::move(name));
    object->SetLayer(Engine::Layers::UI);
    object->AddComponent<Engine::RectTransform>();
    return object;
}

std::shared_ptr<Engine::Sprite> LoadInterfaceSprite(Engine::Runtime& runtime, std::string_view name)
{
    return Engine::SpriteLoader::Of(runtime).LoadSprite(std::string(INTERFACE_ART_FOLDER) + std::string(name));
}

void SliceImage(Engine::Image& image)
{
    image.m_Type = Engine::Image::Type::Sliced;
}

void PlaceFromTop(Engine::RectTransform& rect, Engine::Vec2 centreFromTopLeft, Engine::Vec2 size)
{
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    // Anchored positions grow upwards while the caller measures downwards, so y changes sign: a
    // centre of {320, 60} becomes {320, -60}.
    rect.SetAnchoredPosition({centreFromTopLeft.x, -centreFromTopLeft.y});
}

void Stretch(Engine::RectTransform& rect, float left, float bottom, float right, float top)
{
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({left, bottom});
    // The far corner is offset from the parent's top right, so insets must be negated to point
    // inwards: a right inset of 10 gives -10.
    rect.SetOffsetMax({-right, -top});
}

Engine::Label& AddLabel(Engine::Object& object, std::string text, int size, bool bold)
{
    auto& label = object.AddComponent<Engine::Label>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetBold(bold);
    label.SetColor(Palette::INK);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    // A label takes no pointer hits, so it cannot block a press meant for what lies behind it.
    label.m_RaycastTarget = false;
    return label;
}

Engine::Image& AddImage(Engine::Object& object, std::shared_ptr<Engine::Sprite> sprite, bool takesInput)
{
    auto& image = object.AddComponent<Engine::Image>();
    image.SetSprite(std::move(sprite));
    image.m_RaycastTarget = takesInput;
    return image;
}

} // namespace Content
