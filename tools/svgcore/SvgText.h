#pragma once

#include "svgcore/XmlScanner.h"

#include <cstddef>
#include <string>
#include <vector>

namespace SvgCore
{
/// One change to a text: the `m_Length` bytes at `m_Offset` become `m_Text`.
struct TextEdit
{
    std::size_t m_Offset = 0; ///< where the change starts in the unchanged text
    std::size_t m_Length = 0; ///< bytes replaced; 0 inserts
    std::string m_Text;       ///< what takes their place
};

/// `text` with every edit made. Offsets are of the unchanged text and edits
/// must not overlap; of two edits at one offset, the later one given ends up
/// first.
std::string Edited(std::string text, std::vector<TextEdit> edits);

/// The edits that give the root tag `root` of the text the width and height
/// `width` x `height` (its viewBox size), replacing the values it has:
/// librsvg sizes a document by these attributes, which may say "100%" or a
/// size in mm, and measures elements in that size.
std::vector<TextEdit> RootSizeEdits(const XmlTag& root, int width, int height);
} // namespace SvgCore
