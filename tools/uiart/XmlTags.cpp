/*
 * Scans XML text once and collects its start tags into a flat list, stepping over everything else.
 * The reader jumps from one '<' to the next and picks a branch by the characters that follow. Its
 * helpers start at the current position and move it only through one function, which keeps the
 * line number for error messages in step. Each attribute is kept both as decoded text and as the
 * range of its raw value, under the same index in two vectors.
 */
#include "XmlTags.h"

#include "UiArtError.h"

#include <algorithm>
#include <cstdint>

namespace UiArt
{
namespace
{
// Bytes from 0x80 up count as name characters, so multi-byte UTF-8 names pass through whole
// without being decoded. The cast to unsigned is needed because plain char may be signed, which
// would make those bytes negative.
bool IsNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || u >= 0x80;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Writes one to four bytes depending on the size of the code. For example, 0x20AC takes the
// three-byte branch and becomes E2 82 AC. The caller has already limited the code to 0x10FFFF,
// which the four-byte form can hold.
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

/// Walks the text once, counting lines as it goes.
class TagReader
{
public:
    explicit TagReader(std::string_view text) : m_Text(text) {}

    std::vector<XmlTag> ReadAll()
    {
        std::vector<XmlTag> tags;
        while (true) {
            const std::size_t open = m_Text.find('<', m_Position);
            if (open == std::string_view::npos) {
                break;
            }
            Advance(open);
            const std::string_view rest = m_Text.substr(m_Position);
            // The order of these tests matters: "<!--" and "<![CDATA[" both begin with "<!", so
            // they must be tried before the general declaration branch. A start tag is what
            // remains when no other form matches.
            if (rest.starts_with("<!--")) {
                SkipPast("-->", "a comment");
            } else if (rest.starts_with("<![CDATA[")) {
                SkipPast("]]>", "a CDATA section");
            } else if (rest.starts_with("<?")) {
                SkipPast("?>", "a processing instruction");
            } else if (rest.starts_with("<!")) {
                SkipDeclaration();
            } else if (rest.starts_with("</")) {
                SkipPast(">", "an end tag");
            } else {
                tags.push_back(ReadStartTag());
            }
        }
        // Text without a start tag, including empty text, is an error, so a caller that gets a
        // list back can rely on a first element.
        if (tags.empty()) {
            throw UiArtError("holds no XML element");
        }
        return tags;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw UiArtError("line " + std::to_string(m_Line) + ": " + what);
    }

    // Counts the line breaks between the old and the new position, so `to` must not lie before
    // m_Position. Setting m_Position directly would leave m_Line behind.
    void Advance(std::size_t to)
    {
        m_Line += static_cast<int>(std::count(m_Text.begin() + static_cast<std::ptrdiff_t>(m_Position),
                                              m_Text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        m_Position = to;
    }

    void SkipPast(std::string_view end, const char* what)
    {
        // On failure the position has not moved yet, so the error names the line where the
        // construct opens, not the end of the text.
        const std::size_t found = m_Text.find(end, m_Position + 1);
        if (found == std::string_view::npos) {
            Fail(std::string(what) + " is never closed");
        }
        Advance(found + end.size());
    }

    // A document type may carry an internal subset in brackets, itself
    // holding '>' characters.
    void SkipDeclaration()
    {
        // In `<!DOCTYPE svg [<!ENTITY a "b">]>` the first '>' is met at depth 1 and passed over;
        // the last one, back at depth 0, ends the declaration.
        int depth = 0;
        for (std::size_t i = m_Position + 2; i < m_Text.size(); ++i) {
            const char c = m_Text[i];
            if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                Advance(i + 1);
                return;
            }
        }
        Fail("a declaration is never closed");
    }

    void SkipSpace()
    {
        std::size_t i = m_Position;
        while (i < m_Text.size() && IsSpace(m_Text[i])) {
            ++i;
        }
        Advance(i);
    }

    std::string ReadName(const char* what)
    {
        const std::size_t start = m_Position;
        std::size_t i = start;
        while (i < m_Text.size() && IsNameChar(m_Text[i])) {
            ++i;
        }
        // An empty name is refused here, which also catches stray characters where an attribute
        // should begin.
        if (i == start) {
            Fail(std::string("expected ") + what);
        }
        Advance(i);
        return std::string(m_Text.substr(start, i - start));
    }

    // Replaces the five predefined entities and numeric references by their characters:
    // "a&#x41;&logo;" becomes "aA&logo;".
    std::string Decode(std::string_view raw) const
    {
        std::string out;
        out.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const std::size_t end = raw.find(';', i);
            if (end == std::string_view::npos) {
                Fail("an entity reference in an attribute is never closed");
            }
            const std::string_view entity = raw.substr(i + 1, end - i - 1);
            if (entity == "amp") {
                out += '&';
            } else if (entity == "lt") {
                out += '<';
            } else if (entity == "gt") {
                out += '>';
            } else if (entity == "quot") {
                out += '"';
            } else if (entity == "apos") {
                out += '\'';
            } else if (entity.size() > 1 && entity[0] == '#') {
                const bool hex = entity[1] == 'x' || entity[1] == 'X';
                const std::string digits(entity.substr(hex ? 2 : 1));
                std::size_t used = 0;
                unsigned long code = 0;
                try {
                    // stoul throws when there are no digits or the number overflows; both end in
                    // the check below instead of escaping as a standard exception.
                    code = std::stoul(digits, &used, hex ? 16 : 10);
                } catch (const std::exception&) {
                    used = 0;
                }
                // A `used` shorter than the digits means trailing junk: "&#12z;" converts 2 of its
                // 3 characters and is refused.
                if (digits.empty() || used != digits.size() || code == 0 || code > 0x10FFFF) {
                    Fail("\"&" + std::string(entity) + ";\" is not a character reference");
                }
                AppendUtf8(out, static_cast<std::uint32_t>(code));
            } else {
                // Entities of a document type stay as written: only librsvg expands them.
                out += raw.substr(i, end - i + 1);
            }
            // Leaves i on the ';', and the loop's own increment then steps past it.
            i = end;
        }
        return out;
    }

    XmlTag ReadStartTag()
    {
        XmlTag tag;
        // Taken before anything is read, so a tag spread over several lines reports the line of
        // its '<'.
        tag.m_Line = m_Line;
        Advance(m_Position + 1);
        tag.m_Name = ReadName("an element name after '<'");
        tag.m_NameEnd = m_Position;
        while (true) {
            SkipSpace();
            if (m_Position >= m_Text.size()) {
                Fail("the tag <" + tag.m_Name + "> is never closed");
            }
            const char c = m_Text[m_Position];
            if (c == '>') {
                Advance(m_Position + 1);
                return tag;
            }
            // A self-closing tag is returned just like an open one; the result does not tell them
            // apart.
            if (c == '/' && m_Position + 1 < m_Text.size() && m_Text[m_Position + 1] == '>') {
                Advance(m_Position + 2);
                return tag;
            }
            std::string name = ReadName("an attribute name");
            SkipSpace();
            if (m_Position >= m_Text.size() || m_Text[m_Position] != '=') {
                Fail("the attribute " + name + " of <" + tag.m_Name + "> has no value");
            }
            Advance(m_Position + 1);
            SkipSpace();
            // At the end of the text '\0' stands in for the quote, so the check below reports an
            // error instead of reading out of range.
            const char quote = m_Position < m_Text.size() ? m_Text[m_Position] : '\0';
            if (quote != '"' && quote != '\'') {
                Fail("the value of " + name + " in <" + tag.m_Name + "> is not quoted");
            }
            const std::size_t valueStart = m_Position + 1;
            const std::size_t valueEnd = m_Text.find(quote, valueStart);
            if (valueEnd == std::string_view::npos) {
                Fail("the value of " + name + " in <" + tag.m_Name + "> is never closed");
            }
            // Must run before the name is moved into the vector below.
            if (tag.AttributeIndex(name) >= 0) {
                Fail("<" + tag.m_Name + "> has the attribute " + name + " twice");
            }
            // The position still sits on the opening quote here, so an error from Decode names the
            // line where the value starts.
            tag.m_Attributes.emplace_back(std::move(name), Decode(m_Text.substr(valueStart, valueEnd - valueStart)));
            // The range counts from the start of the whole text and leaves out the quotes: for `<a
            // b="cd">` it is offset 6, length 2.
            tag.m_ValueRanges.emplace_back(valueStart, valueEnd - valueStart);
            Advance(valueEnd + 1);
        }
    }

    std::string_view m_Text;
    std::size_t m_Position = 0;
    int m_Line = 1;
};
} // namespace

// The pointer leads into m_Attributes, so it is good only while the tag lives and that vector is
// unchanged.
const std::string* XmlTag::Attribute(std::string_view name) const
{
    const int index = AttributeIndex(name);
    return index < 0 ? nullptr : &m_Attributes[static_cast<std::size_t>(index)].second;
}

// Compares the full qualified name, case included: "href" does not find "xlink:href".
int XmlTag::AttributeIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < m_Attributes.size(); ++i) {
        if (m_Attributes[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns a view into m_Name, which must not outlive the tag.
std::string_view XmlTag::LocalName() const
{
    const std::string_view name = m_Name;
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::vector<XmlTag> ReadXmlTags(std::string_view text)
{
    // The tags own their strings and hold plain offsets, so the text is needed only during this
    // call.
    return TagReader(text).ReadAll();
}
} // namespace UiArt
