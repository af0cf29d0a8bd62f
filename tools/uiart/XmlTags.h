#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace UiArt
{
/// One start tag of an XML document: its name, its attributes, and where it
/// sits in the source text (so the root's size can be rewritten in place).
struct XmlTag
{
    std::string m_Name;                                             ///< qualified name, e.g. "svg" or "svg:text"
    std::vector<std::pair<std::string, std::string>> m_Attributes;  ///< in source order, entity references decoded
    std::vector<std::pair<std::size_t, std::size_t>> m_ValueRanges; ///< offset and length of each raw value
    std::size_t m_NameEnd = 0;                                      ///< offset just past the tag's name
    int m_Line = 0;                                                 ///< 1-based line of the tag

    /// The value of attribute `name`, or null when the tag has none.
    const std::string* Attribute(std::string_view name) const;
    /// Index of attribute `name` in m_Attributes, or -1.
    int AttributeIndex(std::string_view name) const;
    /// The name without a namespace prefix ("svg:text" reads "text").
    std::string_view LocalName() const;
};

/// Reads every start tag of an XML text in document order, the root first.
/// Comments, processing instructions, CDATA, the document type and text are
/// skipped. Throws UiArtError naming the line when the text is not
/// well-formed enough to read the tags.
std::vector<XmlTag> ReadXmlTags(std::string_view text);
} // namespace UiArt
