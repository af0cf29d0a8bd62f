#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SvgCore
{
/// One start tag of an XML text: its name, its attributes, and where it sits
/// in the text (so that a tool can rewrite its attributes in place).
struct XmlTag
{
    std::string m_Name;                                             ///< qualified name, e.g. "g" or "inkscape:grid"
    std::vector<std::pair<std::string, std::string>> m_Attributes;  ///< in source order, entity references decoded
    std::vector<std::pair<std::size_t, std::size_t>> m_ValueRanges; ///< offset and length of each raw value in the text
    std::size_t m_NameEnd = 0;                                      ///< offset in the text just past the name
    int m_Line = 0;                                                 ///< 1-based line of the tag

    /// The value of attribute `name`, or null when the tag has none.
    const std::string* Attribute(std::string_view name) const;
    /// Index of attribute `name` in m_Attributes, or -1.
    int AttributeIndex(std::string_view name) const;
    /// True when the name has a namespace prefix (editor metadata and the like).
    bool IsPrefixed() const;
    /// The name without a namespace prefix ("svg:text" reads "text").
    std::string_view LocalName() const;
    /// A short description for messages: `<rect id="door"> (line 12)`.
    std::string Describe() const;
};

/// What an XML text holds at the scanner's position.
enum class XmlToken
{
    Text,        ///< characters outside markup that are not all white space
    CData,       ///< a CDATA section
    Declaration, ///< a document type or another `<!...>` declaration
    StartTag,    ///< a start tag or an empty-element tag
    EndTag,      ///< an end tag
    End,         ///< the end of the text
};

/// Walks an XML text token by token, counting lines. It checks the syntax of
/// each token it reads, not how the tokens nest: that is left to its caller.
/// Every error it throws is a ToolError "not well-formed XML at line N: ...".
class XmlScanner
{
public:
    /// Scans `text`, which must outlive the scanner. A byte order mark at
    /// the start is passed over.
    explicit XmlScanner(std::string_view text);

    /// Passes over white space, comments and processing instructions, and
    /// names the token that starts there without reading it: read it with
    /// ReadStartTag or ReadEndTag, or pass over it with Skip.
    XmlToken Next();
    /// Reads the start tag that Next named into `tag`, decoding the entity
    /// and character references of its values; a character reference that
    /// names no character of XML ("&#0;", "&#xZZ;") fails. Returns true for
    /// an empty-element tag (`<rect/>`), which has no end tag.
    bool ReadStartTag(XmlTag& tag);
    /// Reads the end tag that Next named and returns its name.
    std::string ReadEndTag();
    /// Passes over the text, CDATA section, declaration or end tag that Next
    /// named, checking its syntax. Start tags are read, never skipped.
    void Skip();
    /// Throws "not well-formed XML at line N: `what`" for the line the
    /// scanner is on, for callers that find the tokens out of order.
    [[noreturn]] void Fail(const std::string& what) const;

private:
    bool StartsWith(std::string_view prefix) const;
    void Advance(std::size_t count);
    void SkipPast(std::string_view terminator, const char* error);
    void SkipDeclaration();
    void SkipSpace();
    void Expect(char c);
    std::string ReadName();

    std::string_view m_Text;
    std::size_t m_Pos = 0;
    int m_Line = 1;
    XmlToken m_Token = XmlToken::End;
};
} // namespace SvgCore
