#pragma once

#include "BakeError.h"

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
    /// An element with no name, attributes or children.
    XmlElement() = default;
    /// Frees the subtree one element at a time, so that a tree of any depth
    /// is freed without a call per nesting level.
    ~XmlElement();
    /// Takes the other element's subtree, leaving it with no children.
    XmlElement(XmlElement&& other) noexcept = default;
    /// Frees this subtree and takes the other's.
    XmlElement& operator=(XmlElement&& other) noexcept;
    /// Trees are moved, never copied (a copy would recurse over the depth).
    XmlElement(const XmlElement&) = delete;
    /// Trees are moved, never copied.
    XmlElement& operator=(const XmlElement&) = delete;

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

/// Elements may nest this deep (the root is at depth 1). Drawings from
/// editors nest a few levels; the limit keeps every walk over a tree short.
constexpr int MAX_XML_DEPTH = 100;

/// Thrown when an element sits deeper than the nesting limit; the message
/// names the element and its line.
class XmlDepthError : public BakeError
{
public:
    /// Makes an error carrying `message` as it will be shown.
    explicit XmlDepthError(const std::string& message) : BakeError(message) {}
};

/// Reads the element structure of an XML text; text content is skipped.
/// Throws BakeError naming the line when the text is not well-formed, and
/// XmlDepthError when an element is nested deeper than `maxDepth`.
XmlElement ParseXml(std::string_view text, int maxDepth = MAX_XML_DEPTH);
} // namespace Bake
