/*
 * Splits XML text into tokens in a single forward pass. Next classifies what starts at m_Pos and
 * leaves the position there; ReadStartTag, ReadEndTag or Skip then consumes it, so the two kinds
 * of call alternate. Text that may hold line breaks is crossed with Advance, which keeps m_Line
 * right for the messages of Fail; m_Pos is moved directly only over characters that cannot be a
 * newline. Attribute values are stored decoded, while their recorded ranges refer to the raw text.
 */
#include "svgcore/XmlScanner.h"

#include "svgcore/ToolError.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace SvgCore
{
namespace
{
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A name ends at white space or a markup delimiter; the bytes of multi-byte UTF-8 characters count
// as part of it.
bool IsNameChar(char c)
{
    return !IsSpace(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' && c != '\'';
}

// Expects a code of at most 0x10FFFF, which CharacterCode ensures. For example 0xE9 takes the
// two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code point of the character reference `name` ("#65" or "#x41");
// fails the scan when it names no character of XML.
std::uint32_t CharacterCode(std::string_view name, const XmlScanner& scanner)
{
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    // Eight digits fit 32 bits in either base. A longer run may wrap `code` around, but `valid` is
    // already false by then.
    bool valid = !digits.empty() && digits.size() <= 8;
    std::uint32_t code = 0;
    for (char c : digits) {
        int value = -1;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            value = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            value = c - 'A' + 10;
        }
        if (value < 0) {
            valid = false;
            break;
        }
        // For "#x41" this gives 4, then 4 * 16 + 1 = 65, the letter A.
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
    }
    // NUL and the UTF-16 surrogates are no characters of XML.
    valid = valid && code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) {
        scanner.Fail("\"&" + std::string(name) + ";\" is not a character reference");
    }
    return code;
}

// Decodes the predefined entities and the character references of an
// attribute value; references to entities declared in a DOCTYPE are kept as
// written (librsvg expands them).
std::string DecodeEntities(std::string_view raw, const XmlScanner& scanner)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        const std::size_t end = raw.find(';', i);
        // An ampersand with no semicolon after it starts no reference, so the rest of the value is
        // kept as written.
        if (end == std::string_view::npos) {
            out += raw.substr(i);
            break;
        }
        const std::string_view name = raw.substr(i + 1, end - i - 1);
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name.starts_with('#')) {
            AppendUtf8(out, CharacterCode(name, scanner));
        } else {
            out += raw.substr(i, end - i + 1);
        }
        // Continues after the semicolon, so decoded output is not decoded again: "&amp;lt;"
        // becomes "&lt;", not "<".
        i = end;
    }
    return out;
}
} // namespace

const std::string* XmlTag::Attribute(std::string_view name) const
{
    const int index = AttributeIndex(name);
    // The pointer leads into m_Attributes, so adding or removing attributes can invalidate it.
    return index < 0 ? nullptr : &m_Attributes[static_cast<std::size_t>(index)].second;
}

int XmlTag::AttributeIndex(std::string_view name) const
{
    // The index is also good for m_ValueRanges, which ReadStartTag fills in step with
    // m_Attributes.
    for (std::size_t i = 0; i < m_Attributes.size(); ++i) {
        if (m_Attributes[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool XmlTag::IsPrefixed() const
{
    return m_Name.find(':') != std::string::npos;
}

std::string_view XmlTag::LocalName() const
{
    // The result is a view into m_Name and lasts only as long as that string stays unchanged.
    const std::string_view name = m_Name;
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string XmlTag::Describe() const
{
    std::string out = "<" + m_Name;
    if (const std::string* id = Attribute("id")) {
        out += " id=\"" + *id + "\"";
    }
    out += "> (line " + std::to_string(m_Line) + ")";
    return out;
}

XmlScanner::XmlScanner(std::string_view text) : m_Text(text)
{
    // Left in place, the mark is neither white space nor '<', so Next would report it as Text
    // ahead of the root element.
    if (StartsWith(BYTE_ORDER_MARK)) {
        m_Pos = BYTE_ORDER_MARK.size();
    }
}

XmlToken XmlScanner::Next()
{
    for (;;) {
        SkipSpace();
        if (m_Pos >= m_Text.size()) {
            m_Token = XmlToken::End;
        } else if (m_Text[m_Pos] != '<') {
            m_Token = XmlToken::Text;
        } else if (StartsWith("<!--")) {
            SkipPast("-->", "unterminated comment");
            continue;
        } else if (StartsWith("<![CDATA[")) {
            m_Token = XmlToken::CData;
        } else if (StartsWith("<?")) {
            SkipPast("?>", "unterminated processing instruction");
            continue;
        } else if (StartsWith("<!")) {
            // Comments and CDATA sections also begin with "<!", so this test has to come after
            // theirs.
            m_Token = XmlToken::Declaration;
        } else if (StartsWith("</")) {
            m_Token = XmlToken::EndTag;
        } else {
            m_Token = XmlToken::StartTag;
        }
        return m_Token;
    }
}

bool XmlScanner::ReadStartTag(XmlTag& tag)
{
    // Taken before anything is consumed, so a tag spread over several lines reports its first.
    // Attributes are appended to `tag`, which should therefore come in without any: leftovers
    // would count as repeats and shift the indexes.
    tag.m_Line = m_Line;
    ++m_Pos;
    tag.m_Name = ReadName();
    tag.m_NameEnd = m_Pos;
    for (;;) {
        const std::size_t before = m_Pos;
        SkipSpace();
        if (m_Pos >= m_Text.size()) {
            Fail("unterminated start tag <" + tag.m_Name + ">");
        }
        if (m_Text[m_Pos] == '>') {
            ++m_Pos;
            return false;
        }
        if (StartsWith("/>")) {
            m_Pos += 2;
            return true;
        }
        // Reached only when the tag does not end here, so `<a b="1">` needs no space before '>',
        // while `<a b="1"c="2">` fails at c.
        if (m_Pos == before) {
            Fail("expected a space before an attribute in <" + tag.m_Name + ">");
        }
        std::string name = ReadName();
        SkipSpace();
        Expect('=');
        SkipSpace();
        if (m_Pos >= m_Text.size() || (m_Text[m_Pos] != '"' && m_Text[m_Pos] != '\'')) {
            Fail("attribute " + name + " has no quoted value");
        }
        const char quote = m_Text[m_Pos];
        // The value ends at the same kind of quote that opened it, so the other kind, and '>', may
        // appear inside.
        const std::size_t end = m_Text.find(quote, m_Pos + 1);
        if (end == std::string_view::npos) {
            Fail("the value of attribute " + name + " is never closed");
        }
        const std::string_view raw = m_Text.substr(m_Pos + 1, end - m_Pos - 1);
        if (raw.find('<') != std::string_view::npos) {
            Fail("'<' in the value of attribute " + name);
        }
        if (tag.AttributeIndex(name) >= 0) {
            Fail("attribute " + name + " repeated in <" + tag.m_Name + ">");
        }
        // Decoded before the scanner moves on, so that a bad reference names
        // the line its value starts on.
        std::string value = DecodeEntities(raw, *this);
        // Offset and length cover the raw value without its quotes. In `<g id="a">` at the start
        // of the text, m_Pos is 6 at the opening quote, so the range is (7, 1), and the scan
        // resumes at 9, on '>'.
        tag.m_ValueRanges.emplace_back(m_Pos + 1, raw.size());
        Advance(end + 1 - m_Pos);
        tag.m_Attributes.emplace_back(std::move(name), std::move(value));
    }
}

// White space may follow the name, but anything else before '>' fails in Expect.
std::string XmlScanner::ReadEndTag()
{
    m_Pos += 2;
    std::string name = ReadName();
    SkipSpace();
    Expect('>');
    return name;
}

void XmlScanner::Skip()
{
    assert(m_Token != XmlToken::StartTag && "start tags are read with ReadStartTag, not skipped");
    switch (m_Token) {
    case XmlToken::Text:
        // When no '<' follows, find returns npos, and the minimum turns that into the end of the
        // text.
        Advance(std::min(m_Text.find('<', m_Pos), m_Text.size()) - m_Pos);
        break;
    case XmlToken::CData:
        SkipPast("]]>", "unterminated CDATA section");
        break;
    case XmlToken::Declaration:
        SkipDeclaration();
        break;
    case XmlToken::EndTag:
        ReadEndTag();
        break;
    case XmlToken::StartTag:
    case XmlToken::End:
        break;
    }
}

void XmlScanner::Fail(const std::string& what) const
{
    throw ToolError("not well-formed XML at line " + std::to_string(m_Line) + ": " + what);
}

bool XmlScanner::StartsWith(std::string_view prefix) const
{
    // Near the end substr yields fewer bytes than the prefix has, so the comparison is false.
    // m_Pos must not exceed the text's size, or substr throws.
    return m_Text.substr(m_Pos, prefix.size()) == prefix;
}

void XmlScanner::Advance(std::size_t count)
{
    const std::size_t end = std::min(m_Text.size(), m_Pos + count);
    // Only '\n' is counted, so a "\r\n" pair is one line break.
    m_Line += static_cast<int>(std::count(m_Text.begin() + static_cast<std::ptrdiff_t>(m_Pos),
                                          m_Text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    m_Pos = end;
}

void XmlScanner::SkipPast(std::string_view terminator, const char* error)
{
    const std::size_t end = m_Text.find(terminator, m_Pos);
    // Fails before moving, so the message names the line where the construct began rather than the
    // last line of the text.
    if (end == std::string_view::npos) {
        Fail(error);
    }
    Advance(end + terminator.size() - m_Pos);
}

// A DOCTYPE may carry an internal subset in brackets with quoted strings
// and comments of its own.
void XmlScanner::SkipDeclaration()
{
    // Counts open brackets. In `<!DOCTYPE svg [<!ENTITY a "b">]>` the '>' after the entity comes
    // at depth 1 and is passed over; the one after ']' comes at depth 0 and ends the declaration.
    int depth = 0;
    while (m_Pos < m_Text.size()) {
        const char c = m_Text[m_Pos];
        // Strings are crossed whole, because a bracket or '>' inside one must not affect the depth
        // or end the declaration.
        if (c == '"' || c == '\'') {
            const std::size_t end = m_Text.find(c, m_Pos + 1);
            if (end == std::string_view::npos) {
                Fail("unterminated string in declaration");
            }
            Advance(end + 1 - m_Pos);
            continue;
        }
        // Comments are crossed whole too: an apostrophe in one would otherwise open a string.
        if (StartsWith("<!--")) {
            SkipPast("-->", "unterminated comment");
            continue;
        }
        Advance(1);
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            return;
        }
    }
    Fail("unterminated declaration");
}

void XmlScanner::SkipSpace()
{
    while (m_Pos < m_Text.size() && IsSpace(m_Text[m_Pos])) {
        Advance(1);
    }
}

void XmlScanner::Expect(char c)
{
    if (m_Pos >= m_Text.size() || m_Text[m_Pos] != c) {
        Fail(std::string("expected '") + c + "'");
    }
    // Callers expect '=' or '>', so no line break is crossed and m_Line needs no update.
    ++m_Pos;
}

std::string XmlScanner::ReadName()
{
    const std::size_t start = m_Pos;
    while (m_Pos < m_Text.size() && IsNameChar(m_Text[m_Pos])) {
        ++m_Pos;
    }
    // An empty name is refused here for tags and attributes alike, as in "</>" or `<a ="1">`.
    if (m_Pos == start) {
        Fail("expected a name");
    }
    return std::string(m_Text.substr(start, m_Pos - start));
}
} // namespace SvgCore
