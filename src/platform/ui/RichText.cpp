/*
 * Splits label markup into styled runs in one scan from left to right. Plain text is appended in
 * the style in force, while a recognised tag produces no text and only changes the parser's state:
 * a bold counter and stacks of colours and sizes. Each kind of closing tag undoes its own kind, so
 * different kinds may overlap without being strictly nested. Whatever ApplyTag refuses takes the
 * same path as plain text.
 */
#include "platform/ui/RichText.h"

#include <charconv>

namespace Engine {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Style {
    int pixelSize;
    bool bold;
    bool hasColor;
    Color color;

    bool SameAs(const TextRun& run) const
    {
        // The colour matters only when both have one; otherwise the leftover value must not split
        // a run.
        return run.pixelSize == pixelSize && run.bold == bold && run.hasColor == hasColor && (!hasColor || run.color == color);
    }
};

class Parser {
public:
    Parser(int basePixelSize, bool baseBold) : m_Base{basePixelSize, baseBold, false, {}} {}

    std::vector<TextRun> Parse(std::string_view markup)
    {
        size_t at = 0;
        while (at < markup.size()) {
            if (markup[at] == '<') {
                const size_t close = markup.find('>', at + 1);
                if (close != std::string_view::npos && ApplyTag(markup.substr(at + 1, close - at - 1))) {
                    at = close + 1;
                    continue;
                }
            }
            // Searching past the current character guarantees progress when a refused tag starts
            // here. In "<<b>" the first bracket becomes text and the scan resumes at the second,
            // which opens a real tag.
            const size_t next = markup.find('<', at + 1);
            const size_t end = next == std::string_view::npos ? markup.size() : next;
            Append(markup.substr(at, end - at));
            at = end;
        }
        return std::move(m_Runs);
    }

private:
    Style Current() const
    {
        Style style = m_Base;
        // Tags can only add bold: when the base style is bold, closing a tag does not remove it.
        if (m_BoldDepth > 0)
            style.bold = true;
        if (!m_Sizes.empty())
            style.pixelSize = m_Sizes.back();
        if (!m_Colors.empty()) {
            style.hasColor = true;
            style.color = m_Colors.back();
        }
        return style;
    }

    void Append(std::string_view text)
    {
        if (text.empty())
            return;
        const Style style = Current();
        if (!m_Runs.empty() && style.SameAs(m_Runs.back())) {
            m_Runs.back().text.append(text);
            return;
        }
        m_Runs.push_back({std::string(text), style.pixelSize, style.bold, style.hasColor, style.hasColor ? style.color : Color{}});
    }

    /// Applies a tag (the text between < and >); false when it is not one.
    bool ApplyTag(std::string_view tag)
    {
        if (tag == "b") {
            ++m_BoldDepth;
            return true;
        }
        if (tag == "/b") {
            if (m_BoldDepth == 0)
                return false;
            --m_BoldDepth;
            return true;
        }
        if (tag == "/color") {
            if (m_Colors.empty())
                return false;
            m_Colors.pop_back();
            return true;
        }
        if (tag == "/size") {
            if (m_Sizes.empty())
                return false;
            m_Sizes.pop_back();
            return true;
        }
        if (tag.starts_with("color=")) {
            Color color;
            std::string_view value = tag.substr(6);
            // A lone quote mark is both first and last character, so the length check keeps it
            // from passing as a pair.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (!ParseHexColor(value, color))
                return false;
            m_Colors.push_back(color);
            return true;
        }
        if (tag.starts_with("size=")) {
            const std::string_view value = tag.substr(5);
            int size = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
            // The number must use up the whole value, so "12px" is refused, as are an empty value,
            // one too large for int, zero and negatives.
            if (error != std::errc{} || end != value.data() + value.size() || size <= 0)
                return false;
            m_Sizes.push_back(size);
            return true;
        }
        return false;
    }

    Style m_Base;
    int m_BoldDepth = 0;
    std::vector<Color> m_Colors;
    std::vector<int> m_Sizes;
    std::vector<TextRun> m_Runs;
};

} // namespace

bool ParseHexColor(std::string_view text, Color& color)
{
    if (text.empty() || text.front() != '#')
        return false;
    text.remove_prefix(1);
    const bool shortForm = text.size() == 3 || text.size() == 4;
    if (!shortForm && text.size() != 6 && text.size() != 8)
        return false;
    const size_t width = shortForm ? 1 : 2;
    float channels[4] = {1, 1, 1, 1};
    // Channels the text does not give keep their initial 1, so a colour without alpha is opaque.
    for (size_t channel = 0; channel * width < text.size(); ++channel) {
        int value = 0;
        for (size_t i = 0; i < width; ++i) {
            const int digit = HexDigit(text[channel * width + i]);
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, so "#f80" reads the
        // same as "#ff8800".
        if (shortForm)
            value *= 17;
        channels[channel] = static_cast<float>(value) / 255.0f;
    }
    // The output is written only after all digits have been read, so a failed call leaves the
    // caller's colour as it was.
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<TextRun> ParseRichText(std::string_view markup, int basePixelSize, bool baseBold)
{
    return Parser(basePixelSize, baseBold).Parse(markup);
}

} // namespace Engine
