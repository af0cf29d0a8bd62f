#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Bake
{
/// One element of an XML document: its name, attributes and element
/// children, and where its start tag sits in the source text.
struct XmlElement
{
    std::string m_Name;                                            ///< qualified name, e.g. "g" or "inkscape:grid"
    std::vector<std::pair<std::string, std::string>> m_Attributes; ///< in source order, entity references decoded
    std::vector<std::pair<std::size_t, std::size_t>> m_ValueRanges; ///< offset and length of each raw value in the text
    std::vector<XmlElement> m_Children;                            ///< element children in document order
    std::size_t m_NameEnd = 0;                                     ///< offset in the text just past the element name
    int m_Line = 0;                                                ///< 1-based line of the start tag

    /// The value of attribute `name`, or null when the element has none.
    const std::string* Attribute(std::string_view name) const;
    /// Index of attribute `name` in m_Attributes, or -1.
    int AttributeIndex(std::string_view name) const;
    /// True when the name has a namespace prefix (editor metadata and the like).
    bool IsPrefixed() const;
    /// A short description for messages: `<rect id="door"> (line 12)`.
    std::string Describe() const;
};

/// Reads the element structure of an XML text; text content is skipped.
/// Throws BakeError naming the line when the text is not well-formed.
XmlElement ParseXml(std::string_view text);
} // namespace Bake
