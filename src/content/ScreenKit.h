#pragma once
/// Builders shared by the layouts of the start-up, library, completed and
/// minor screens: the palette and type sizes, interface objects placed on the
/// 640 x 1136 reference canvas, the baked interface art ("UI/<name>"), labels,
/// and a screen's root with its controller and canvas.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Engine {
class Canvas;
class Image;
class Label;
class RectTransform;
class Runtime;
struct Sprite;
} // namespace Engine

namespace Content::Kit {

/// The palette of the level drawings.
namespace Palette {
inline constexpr Engine::Color INK{0x3d / 255.0f, 0x35 / 255.0f, 0x53 / 255.0f, 1};
inline constexpr Engine::Color INK_DEEP{0x2a / 255.0f, 0x25 / 255.0f, 0x40 / 255.0f, 1};
inline constexpr Engine::Color PAPER{1, 0xf4 / 255.0f, 0xdc / 255.0f, 1};
inline constexpr Engine::Color CARD{1, 1, 1, 1};
inline constexpr Engine::Color SUN{1, 0xd1 / 255.0f, 0x66 / 255.0f, 1};
inline constexpr Engine::Color CORAL{0xf4 / 255.0f, 0x77 / 255.0f, 0x5f / 255.0f, 1};
inline constexpr Engine::Color LEAF{0x7c / 255.0f, 0xc9 / 255.0f, 0x6a / 255.0f, 1};
inline constexpr Engine::Color LILAC{0xb3 / 255.0f, 0x9d / 255.0f, 0xdb / 255.0f, 1};
inline constexpr Engine::Color WHITE{1, 1, 1, 1};
inline constexpr Engine::Color CLEAR{1, 1, 1, 0};
} // namespace Palette

/// Type sizes in canvas units.
namespace TypeSize {
inline constexpr int TITLE = 56;
inline constexpr int HEADING = 40;
inline constexpr int BUTTON = 36;
inline constexpr int BODY = 28;
inline constexpr int SMALL = 22;
} // namespace TypeSize

/// The reference canvas, the side margin, and the bottom strip kept free for the banner advert.
inline constexpr float CANVAS_WIDTH = 640;
inline constexpr float CANVAS_HEIGHT = 1136;
inline constexpr float MARGIN = 32;
inline constexpr float BANNER_STRIP = 100;

/// Where a rectangle sits in its parent: anchors, pivot, anchored position
/// and size delta, as a rectangle transform takes them.
struct Placement {
    Engine::Vec2 anchorMin{0.5f, 0.5f};
    Engine::Vec2 anchorMax{0.5f, 0.5f};
    Engine::Vec2 pivot{0.5f, 0.5f};
    Engine::Vec2 position;
    Engine::Vec2 size{100, 100};
};

/// A rectangle of `size` with its centre at `centre` from the parent's centre.
Placement Centred(Engine::Vec2 centre, Engine::Vec2 size);
/// A rectangle of `size` anchored at a fraction of the parent (0..1 on each
/// axis), its pivot at the same fraction, moved by `offset`.
Placement At(Engine::Vec2 anchor, Engine::Vec2 offset, Engine::Vec2 size);
/// The parent's whole rectangle less the insets.
Placement Stretched(float left = 0, float bottom = 0, float right = 0, float top = 0);

/// A new child on the interface layer with its rectangle placed; the parent owns it.
Engine::Object& AddUi(Engine::Object& parent, std::string name, const Placement& placement);
/// The rectangle of an interface object.
Engine::RectTransform& RectOf(Engine::Object& object);

/// The baked interface image "UI/<name>", or nullptr while there is no render
/// device or no such image (a missing image is logged once per runtime).
std::shared_ptr<Engine::Sprite> InterfaceArt(std::string_view name);
/// An image showing the interface art `name`, or a flat `fallback` colour when
/// it is missing. Sliced art is drawn in nine slices. Takes no pointer input
/// unless `takesInput`.
Engine::Image& AddArt(Engine::Object& object, std::string_view name, Engine::Color fallback, bool takesInput = false);

/// A label in ink, centred in its rectangle, taking no pointer input.
Engine::Label& AddText(Engine::Object& object, std::string text, int size, bool bold, Engine::Color color = Palette::INK);

/// A screen's root object (named after its scene) with a canvas under it that
/// scales the reference canvas to the screen; returns the canvas object. The
/// caller adds the controller to the root before the scene goes live.
Engine::Object& AddScreenCanvas(Engine::Object& root);

/// The paper background with its faint dots over the whole parent.
Engine::Image& AddPaper(Engine::Object& parent);

} // namespace Content::Kit
