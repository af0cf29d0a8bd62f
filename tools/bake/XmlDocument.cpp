/*
 * Reads XML text into a tree of elements in a single forward pass and gives lookups on the result.
 * ParseXml runs an XmlReader, which keeps the elements still open on a stack of its own instead of
 * recursing, so deep input cannot exhaust the call stack. Malformed input ends the read with an
 * exception that carries the current line. The elements own copies of their names and decoded
 * values, but also record offsets into the source text, which mean something only together with
 * that text.
 */
#include "XmlDocument.h"

#include "BakeError.h"

#include <algorithm>
#include <cstdint>

namespace Bake
{
namespace
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A name runs up to whitespace or one of the listed marks. A colon is part of it, which is what
// lets IsPrefixed find a namespace prefix later.
bool IsNameChar(char c)
{
    return !IsSpace(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' && c != '\'';
}

// Writes one code point as one to four bytes, six bits in each byte after the first. For example,
// 0x20AC falls in the three-byte range and becomes E2 82 AC.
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

// Decodes the predefined and numeric entity references; references to
// entities declared in a DOCTYPE are kept as written.
std::string DecodeEntities(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        const std::size_t end = raw.find(';', i);
        // With no semicolon left in the value, no later reference can be complete either, so the
        // rest is copied as it stands.
        if (end == std::string_view::npos) {
            out += raw.substr(i);
            break;
        }
        const std::string_view name = raw.substr(i + 1, end - i - 1);
        bool decoded = true;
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
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            // Eight digits are the most that fit 32 bits whatever they are: FFFFFFFF just fits in
            // hexadecimal, and 99999999 fits in decimal. A longer reference is kept as written,
            // even if its extra digits are leading zeros.
            decoded = !digits.empty() && digits.size() <= 8;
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
                    decoded = false;
                    break;
                }
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
            }
            // 0x10FFFF is the last Unicode code point.
            decoded = decoded && code <= 0x10FFFF;
            if (decoded) {
                AppendUtf8(out, code);
            }
        } else {
            decoded = false;
        }
        if (!decoded) {
            // Copies the whole reference, from the ampersand through the semicolon, so "&name;"
            // comes out unchanged.
            out += raw.substr(i, end - i + 1);
        }
        i = end;
    }
    return out;
}

// A cursor over the text, made of m_Pos and m_Line, which must move together for the line numbers
// in errors and elements to hold. Advance counts the newlines it passes; code that changes m_Pos
// directly either steps over characters that cannot be newlines or counts them itself.
class XmlReader
{
public:
    XmlReader(std::string_view text, int maxDepth) : m_Text(text), m_MaxDepth(maxDepth) {}

    XmlElement Read()
    {
        XmlElement root;
        bool haveRoot = false;
        std::vector<XmlElement*> open;
        while (m_Pos < m_Text.size()) {
            const char c = m_Text[m_Pos];
            if (c != '<') {
                // Outside the root only whitespace may stand, apart from a UTF-8 byte order mark
                // at the very start, which the next test skips.
                if (open.empty() && !IsSpace(c) && !(m_Pos == 0 && StartsWith("\xEF\xBB\xBF"))) {
                    Fail("text outside the root element");
                }
                if (m_Pos == 0 && StartsWith("\xEF\xBB\xBF")) {
                    m_Pos += 3;
                    continue;
                }
                if (c == '\n') {
                    ++m_Line;
                }
                ++m_Pos;
                continue;
            }
            if (StartsWith("<!--")) {
                SkipPast("-->", "unterminated comment");
            } else if (StartsWith("<![CDATA[")) {
                if (open.empty()) {
                    Fail("CDATA outside the root element");
                }
                SkipPast("]]>", "unterminated CDATA section");
            } else if (StartsWith("<?")) {
                SkipPast("?>", "unterminated processing instruction");
            } else if (StartsWith("<!")) {
                // A DOCTYPE is accepted only before the root element.
                if (haveRoot || !open.empty()) {
                    Fail("declaration inside the document");
                }
                SkipDeclaration();
            } else if (StartsWith("</")) {
                if (open.empty()) {
                    Fail("end tag without a start tag");
                }
                m_Pos += 2;
                const std::string name = ReadName();
                SkipSpace();
                Expect('>');
                if (name != open.back()->m_Name) {
                    Fail("end tag </" + name + "> does not close <" + open.back()->m_Name + ">");
                }
                open.pop_back();
            } else {
                if (open.empty() && haveRoot) {
                    Fail("a second root element");
                }
                XmlElement* element = nullptr;
                if (open.empty()) {
                    element = &root;
                    haveRoot = true;
                } else {
                    // Growing this vector can move earlier siblings, but those are closed and off
                    // the stack by now. The pointers in open lead only to ancestors, which stay
                    // where they are.
                    element = &open.back()->m_Children.emplace_back();
                }
                // The tag is read before the depth is checked so that the error can name the
                // element with its id. With a limit of 100, an element that has 100 open ancestors
                // is refused.
                const bool selfClosed = ReadStartTag(*element);
                // The element itself sits at depth open.size() + 1.
                if (static_cast<int>(open.size()) >= m_MaxDepth) {
                    throw XmlDepthError(element->Describe() + ": elements are nested more than " +
                                        std::to_string(m_MaxDepth) + " levels deep; a drawing may nest at most " +
                                        std::to_string(m_MaxDepth));
                }
                if (!selfClosed) {
                    open.push_back(element);
                }
            }
        }
        if (!open.empty()) {
            Fail("<" + open.back()->m_Name + "> is never closed");
        }
        if (!haveRoot) {
            Fail("no root element");
        }
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw BakeError("not well-formed XML at line " + std::to_string(m_Line) + ": " + what);
    }

    bool StartsWith(std::string_view prefix) const
    {
        return m_Text.substr(m_Pos, prefix.size()) == prefix;
    }

    void Advance(std::size_t count)
    {
        const std::size_t end = std::min(m_Text.size(), m_Pos + count);
        m_Line += static_cast<int>(std::count(m_Text.begin() + static_cast<std::ptrdiff_t>(m_Pos),
                                              m_Text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        m_Pos = end;
    }

    void SkipPast(std::string_view terminator, const char* error)
    {
        // The search fails before the cursor moves, so the error names the line where the
        // construct begins, not the end of the text.
        const std::size_t end = m_Text.find(terminator, m_Pos);
        if (end == std::string_view::npos) {
            Fail(error);
        }
        Advance(end + terminator.size() - m_Pos);
    }

    // A DOCTYPE may carry an internal subset in brackets with quoted strings
    // and comments of its own.
    void SkipDeclaration()
    {
        // Counts open brackets, because only a '>' outside them ends the declaration. In <!DOCTYPE
        // svg [<!ENTITY a "b>">]> the first '>' is skipped with its string, the second is met at
        // depth 1, and the third ends it.
        int depth = 0;
        while (m_Pos < m_Text.size()) {
            const char c = m_Text[m_Pos];
            if (c == '"' || c == '\'') {
                const std::size_t end = m_Text.find(c, m_Pos + 1);
                if (end == std::string_view::npos) {
                    Fail("unterminated string in declaration");
                }
                Advance(end + 1 - m_Pos);
                continue;
            }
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

    void SkipSpace()
    {
        while (m_Pos < m_Text.size() && IsSpace(m_Text[m_Pos])) {
            Advance(1);
        }
    }

    void Expect(char c)
    {
        if (m_Pos >= m_Text.size() || m_Text[m_Pos] != c) {
            Fail(std::string("expected '") + c + "'");
        }
        ++m_Pos;
    }

    std::string ReadName()
    {
        const std::size_t start = m_Pos;
        while (m_Pos < m_Text.size() && IsNameChar(m_Text[m_Pos])) {
            ++m_Pos;
        }
        if (m_Pos == start) {
            Fail("expected a name");
        }
        return std::string(m_Text.substr(start, m_Pos - start));
    }

    // Expects the cursor on '<' and leaves it just past the '>'. Returns true for a self-closed
    // tag, which the caller must not put on the stack because no end tag will follow.
    bool ReadStartTag(XmlElement& element)
    {
        // Taken before anything else is read, since the attributes may spread over several lines.
        element.m_Line = m_Line;
        ++m_Pos;
        element.m_Name = ReadName();
        element.m_NameEnd = m_Pos;
        for (;;) {
            // Remembers where the last name or value ended. If skipping space does not move the
            // cursor and the tag does not end, two items touch, as in a="1"b="2", and the tag is
            // refused.
            const std::size_t before = m_Pos;
            SkipSpace();
            if (m_Pos >= m_Text.size()) {
                Fail("unterminated start tag <" + element.m_Name + ">");
            }
            if (m_Text[m_Pos] == '>') {
                ++m_Pos;
                return false;
            }
            if (StartsWith("/>")) {
                m_Pos += 2;
                return true;
            }
            if (m_Pos == before) {
                Fail("expected a space before an attribute in <" + element.m_Name + ">");
            }
            std::string name = ReadName();
            SkipSpace();
            Expect('=');
            SkipSpace();
            if (m_Pos >= m_Text.size() || (m_Text[m_Pos] != '"' && m_Text[m_Pos] != '\'')) {
                Fail("attribute " + name + " has no quoted value");
            }
            const char quote = m_Text[m_Pos];
            const std::size_t end = m_Text.find(quote, m_Pos + 1);
            if (end == std::string_view::npos) {
                Fail("unterminated value of attribute " + name);
            }
            const std::string_view raw = m_Text.substr(m_Pos + 1, end - m_Pos - 1);
            // XML forbids a bare '<' in attribute values. The check runs on the raw text, so an
            // escaped "&lt;" passes.
            if (raw.find('<') != std::string_view::npos) {
                Fail("'<' in the value of attribute " + name);
            }
            for (const auto& [existing, value] : element.m_Attributes) {
                if (existing == name) {
                    Fail("attribute " + name + " repeated in <" + element.m_Name + ">");
                }
            }
            // Must come before the cursor moves, as m_Pos still marks the opening quote. In <g
            // id="a"/> the quote is at 6, so the range is offset 7, length 1. The length is that
            // of the raw text, which can differ from the decoded value. Ranges and attributes are
            // added in step, so one index serves both.
            element.m_ValueRanges.emplace_back(m_Pos + 1, raw.size());
            Advance(end + 1 - m_Pos);
            element.m_Attributes.emplace_back(std::move(name), DecodeEntities(raw));
        }
    }

    std::string_view m_Text;
    int m_MaxDepth = MAX_XML_DEPTH;
    std::size_t m_Pos = 0;
    int m_Line = 1;
};
} // namespace

XmlElement::~XmlElement()
{
    // Each element taken from the list hands its children to the list before
    // it goes, so no destructor ever meets a child that still has children.
    std::vector<XmlElement> pending = std::move(m_Children);
    while (!pending.empty()) {
        // Moved out before pop_back destroys its slot; the children then go onto the list instead
        // of being destroyed inside it.
        XmlElement last = std::move(pending.back());
        pending.pop_back();
        for (XmlElement& child : last.m_Children) {
            pending.push_back(std::move(child));
        }
        last.m_Children.clear();
    }
}

XmlElement& XmlElement::operator=(XmlElement&& other) noexcept
{
    if (this != &other) {
        // Holds the old subtree until the end of this block. That keeps other alive while it is
        // read, even when it is a descendant of the element being assigned to.
        XmlElement old(std::move(*this));
        m_Name = std::move(other.m_Name);
        m_Attributes = std::move(other.m_Attributes);
        m_ValueRanges = std::move(other.m_ValueRanges);
        m_Children = std::move(other.m_Children);
        other.m_Children.clear();
        m_NameEnd = other.m_NameEnd;
        m_Line = other.m_Line;
    }
    return *this;
}

// The pointer leads into m_Attributes, so it holds only until that vector changes or the element
// is destroyed.
const std::string* XmlElement::Attribute(std::string_view name) const
{
    const int index = AttributeIndex(name);
    return index < 0 ? nullptr : &m_Attributes[static_cast<std::size_t>(index)].second;
}

// The reader refuses repeated names, so in a parsed element the first match is the only one. The
// index also fits m_ValueRanges.
int XmlElement::AttributeIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < m_Attributes.size(); ++i) {
        if (m_Attributes[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool XmlElement::IsPrefixed() const
{
    return m_Name.find(':') != std::string::npos;
}

std::string XmlElement::Describe() const
{
    std::string out = "<" + m_Name;
    if (const std::string* id = Attribute("id")) {
        out += " id=\"" + *id + "\"";
    }
    out += "> (line " + std::to_string(m_Line) + ")";
    return out;
}

XmlElement ParseXml(std::string_view text, int maxDepth)
{
    return XmlReader(text, maxDepth).Read();
}
} // namespace Bake
