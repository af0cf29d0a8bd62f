#pragma once
/// The template of an item list entry: a rectangle that the list's layout
/// places and that the entry's ItemController sizes to its picture, a cell
/// background that takes the press, and the piece's picture inside it.
///
///   "Item"       RectTransform (the slot), ItemController
///     "Cell"     Image of "UI/item-cell", as tall as a cell, as wide as the slot
///                less the gap between cells; it takes the press
///     "Picture"  Image showing the piece (ItemController::m_Image) over the
///                slot less its side margins: the picture's own aspect

#include <memory>

#include "platform/engine/Template.h"

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

/// Name of the template and of each entry's object.
inline constexpr const char* ITEM_TEMPLATE_NAME = "Item";
/// Height of an entry's cell, and the gap left between two cells: a slot is at
/// least 100 wide, so a cell is never narrower than 88, the smallest touch target.
inline constexpr float ITEM_CELL_HEIGHT = 128;
inline constexpr float ITEM_CELL_GAP = 12;

/// A new item template with the runtime's interface art.
std::shared_ptr<const Engine::Template> MakeItemTemplate(Engine::Runtime& runtime);

} // namespace Content
