#pragma once
/// Small builders shared by the scene layouts: interface objects, the baked
/// interface art ("UI/<name>"), labels and rectangles placed on the 640 x 1136
/// reference canvas.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace Engine {
class Image;
class Label;
class RectTransform;
class Runtime;
} // namespace Engine

namespace Content {

/// Colours of the palette.
namespace Palette {
inline constexpr Engine::Color INK{0x3d / 255.0f, 0x35 / 255.0f, 0x53 / 255.0f, 1};
inline constexpr Engine::Color PAPER{0xff / 255.0f, 0xf4 / 255.0f, 0xdc / 255.0f, 1};
inline constexpr Engine::Color CARD{1, 1, 1, 1};
inline constexpr Engine::Color WHITE{1, 1, 1, 1};
} // namespace Palette

/// Text sizes in canvas units.
namespace TextSize {
inline constexpr int TITLE = 56;
inline constexpr int HEADING = 40;
inline constexpr int BUTTON = 36;
inline constexpr int BODY = 28;
inline constexpr int SMALL = 22;
} // namespace TextSize

/// The reference canvas of every layout, in portrait.
inline constexpr float REFERENCE_WIDTH = 640;
inline constexpr float REFERENCE_HEIGHT = 1136;

/// Folder of the baked interface art.
inline constexpr const char* INTERFACE_ART_FOLDER = "UI/";

/// An object on the interface layer with a rectangle transform.
std::unique_ptr<Engine::Object> MakeUiObject(std::string name);
/// The baked interface image "UI/<name>" (nullptr, after a log line, when missing).
std::shared_ptr<Engine::Sprite> LoadInterfaceSprite(Engine::Runtime& runtime, std::string_view name);
/// Draws the image in nine slices by its sprite's border.
void SliceImage(Engine::Image& image);

/// Places a rectangle by a point of its parent's top edge (x from the left
/// edge, y down from the top, in canvas units), with its centre there.
void PlaceFromTop(Engine::RectTransform& rect, Engine::Vec2 centreFromTopLeft, Engine::Vec2 size);
/// Stretches a rectangle over its parent, less the given insets.
void Stretch(Engine::RectTransform& rect, float left = 0, float bottom = 0, float right = 0, float top = 0);

/// A centred label in the palette's ink.
Engine::Label& AddLabel(Engine::Object& object, std::string text, int size, bool bold = true);
/// An image of the interface art, drawn at its own colours.
Engine::Image& AddImage(Engine::Object& object, std::shared_ptr<Engine::Sprite> sprite, bool takesInput = false);

} // namespace Content
