#pragma once

#include "svgcore/ToolError.h"
#include "svgcore/XmlScanner.h"

#include <string>
#include <string_view>
#include <vector>

namespace SvgCore
{
/// One element of an XML document: its start tag and its element children.
struct XmlElement : XmlTag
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

    std::vector<XmlElement> m_Children; ///< element children in document order
};

/// Elements may nest this deep (the root is at depth 1). Drawings from
/// editors nest a few levels; the limit keeps every walk over a tree short.
constexpr int MAX_XML_DEPTH = 100;

/// Thrown when an element sits deeper than the nesting limit; the message
/// names the element and its line.
class XmlDepthError : public ToolError
{
public:
    /// Makes an error carrying `message` as it will be shown.
    explicit XmlDepthError(const std::string& message) : ToolError(message) {}
};

/// Reads the element structure of a well-formed XML text; text content is
/// skipped. Throws ToolError naming the line when the text is not
/// well-formed, and XmlDepthError when an element is nested deeper than
/// `maxDepth`.
XmlElement ParseXml(std::string_view text, int maxDepth = MAX_XML_DEPTH);
} // namespace SvgCore
