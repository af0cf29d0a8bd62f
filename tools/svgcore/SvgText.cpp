/*
 * Turns a scanned root tag into byte-range edits and applies such edits to the text the tag was
 * scanned from.
 */
#include "svgcore/SvgText.h"

#include <algorithm>

namespace SvgCore
{
std::string Edited(std::string text, std::vector<TextEdit> edits)
{
    // Edit from the back so earlier offsets stay valid.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const TextEdit& a, const TextEdit& b) { return a.m_Offset > b.m_Offset; });
    for (const TextEdit& edit : edits) {
        text.replace(edit.m_Offset, edit.m_Length, edit.m_Text);
    }
    return text;
}

std::vector<TextEdit> RootSizeEdits(const XmlTag& root, int width, int height)
{
    std::vector<TextEdit> edits;
    for (const char* name : {"width", "height"}) {
        const std::string value = std::to_string(name[0] == 'w' ? width : height);
        const int index = root.AttributeIndex(name);
        if (index < 0) {
            // With both attributes missing, width and height are inserted at the same offset;
            // Edited puts the later one first, so height ends up before width.
            edits.push_back({root.m_NameEnd, 0, std::string(" ") + name + "=\"" + value + "\""});
        } else {
            // The range excludes the quotes, so those in the text stay.
            const auto [offset, length] = root.m_ValueRanges[static_cast<std::size_t>(index)];
            edits.push_back({offset, length, value});
        }
    }
    return edits;
}
} // namespace SvgCore
