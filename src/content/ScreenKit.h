#pragma once
/// Builders shared by the layouts of the start-up, library, completed and
/// minor screens: interface objects placed on the 640 x 1136 reference canvas
/// by their anchors, the baked interface art ("UI/<name>") with a flat colour
/// standing in for a missing picture, labels, and a screen's canvas; with the
/// palette and type sizes of content/Interface.h.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/Interface.h"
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

namespace Content {
class PressedSprite;
} // namespace Content

namespace Content::Kit {

/// The reference canvas and the side margin. The bottom strip kept free for
/// the banner advert is BannerStripHeight() of content/GameScene.h.
inline constexpr float CANVAS_WIDTH = 640;
inline constexpr float CANVAS_HEIGHT = 1136;
inline constexpr float MARGIN = 32;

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

/// A button of the interface art `name` that shows its "-pressed" twin while
/// held and calls `onClick` on a click; the caller puts the button's caption
/// into the returned look's m_Face so that it moves with the face.
PressedSprite& AddPressButton(Engine::Object& object, std::string_view name, Engine::Color fallback, std::function<void()> onClick);

/// A label in ink, centred in its rectangle, taking no pointer input.
Engine::Label& AddText(Engine::Object& object, std::string text, int size, bool bold, Engine::Color color = Palette::INK);

/// A screen's root object (named after its scene) with a canvas under it that
/// scales the reference canvas to the screen; returns the canvas object. The
/// caller adds the controller to the root before the scene goes live.
Engine::Object& AddScreenCanvas(Engine::Object& root);

/// The paper background with its faint dots over the whole parent.
Engine::Image& AddPaper(Engine::Object& parent);

} // namespace Content::Kit
