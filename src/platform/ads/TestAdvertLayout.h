#pragma once
/// Building blocks of the desktop ad SDKs' overlays: the palette, a canvas
/// drawn above every screen on the 640 x 1136 reference canvas, interface
/// objects, labels, and images that show a baked interface picture
/// ("UI/panel-ink") or, while it is missing, a flat colour.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/ui/TextAnchor.h"

namespace Engine {
class Image;
class Label;
class Object;
class RectTransform;
} // namespace Engine

namespace Ads::Layout {

/// Colours of the game's palette used by the overlays.
inline constexpr Engine::Color INK{0x3d / 255.0f, 0x35 / 255.0f, 0x53 / 255.0f, 1};
inline constexpr Engine::Color INK_DEEP{0x2a / 255.0f, 0x25 / 255.0f, 0x40 / 255.0f, 1};
inline constexpr Engine::Color PAPER{0xff / 255.0f, 0xf4 / 255.0f, 0xdc / 255.0f, 1};
inline constexpr Engine::Color CARD{1, 1, 1, 1};
inline constexpr Engine::Color SUN{0xff / 255.0f, 0xd1 / 255.0f, 0x66 / 255.0f, 1};
inline constexpr Engine::Color CORAL{0xf4 / 255.0f, 0x77 / 255.0f, 0x5f / 255.0f, 1};
inline constexpr Engine::Color LEAF{0x7c / 255.0f, 0xc9 / 255.0f, 0x6a / 255.0f, 1};
inline constexpr Engine::Color SKY{0x5b / 255.0f, 0x8d / 255.0f, 0xef / 255.0f, 1};
inline constexpr Engine::Color BERRY{0xe8 / 255.0f, 0x44 / 255.0f, 0x5a / 255.0f, 1};
inline constexpr Engine::Color WHITE{1, 1, 1, 1};

/// Text sizes in canvas units.
inline constexpr int TITLE_SIZE = 56;
inline constexpr int HEADING_SIZE = 40;
inline constexpr int BUTTON_SIZE = 36;
inline constexpr int BODY_SIZE = 28;
inline constexpr int SMALL_SIZE = 22;

/// The reference canvas of every interface layout.
inline constexpr Engine::Vec2 REFERENCE_CANVAS{640, 1136};

/// Adds a child holding a screen-space canvas that covers the display at the
/// given sorting order, scaled from the reference canvas. Returns the child.
Engine::Object& AddOverlayCanvas(Engine::Object& parent, std::string name, int sortingOrder);

/// A new interface object (layer "UI", with a rectangle) under parent.
Engine::Object& AddUiObject(Engine::Object& parent, std::string name);
/// Places a rectangle: anchored at one point of the parent, its centre at
/// `centre` from there, of the given size.
Engine::RectTransform& Place(Engine::Object& object, Engine::Vec2 anchor, Engine::Vec2 centre, Engine::Vec2 size);
/// Stretches a rectangle over its parent, inset by `inset` on every side.
Engine::RectTransform& Stretch(Engine::Object& object, float inset = 0);

/// What a label shows and how.
struct LabelStyle {
    /// Text size in canvas units.
    int size = BODY_SIZE;
    /// Bold (titles, buttons, numbers) or regular (body text).
    bool bold = false;
    Engine::Color color = WHITE;
    /// Break lines at spaces to fit the width.
    bool wrap = false;
    /// Where the text sits in its rectangle.
    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter;
};
/// A label on a new child, placed like Place.
Engine::Label& AddLabel(Engine::Object& parent, std::string name, std::string text, const LabelStyle& style, Engine::Vec2 anchor,
                        Engine::Vec2 centre, Engine::Vec2 size);

/// Shows the interface picture at path on the image, tinted with artTint:
/// sliced when the picture has a border, else keeping its aspect. While the
/// picture is missing (or nothing draws) the image fills with fallback.
/// Returns whether the picture is shown. A missing picture is logged once
/// per runtime.
bool ApplyArt(Engine::Image& image, std::string_view path, Engine::Color artTint, Engine::Color fallback);

} // namespace Ads::Layout
