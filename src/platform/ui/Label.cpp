#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Engine {

void Label::SetText(std::string text)
{
    if (text == m_Text)
        return;
    m_Text = std::move(text);
    MarkChanged();
}

void Label::SetFontSize(int size)
{
    size = std::max(size, 1);
    if (size != m_FontSize) {
        m_FontSize = size;
        MarkChanged();
    }
}

void Label::SetBold(bool bold)
{
    if (bold != m_Bold) {
        m_Bold = bold;
        MarkChanged();
    }
}

void Label::SetWrap(bool wrap)
{
    if (wrap != m_Wrap) {
        m_Wrap = wrap;
        MarkChanged();
    }
}

void Label::SetRichText(bool richText)
{
    if (richText != m_RichText) {
        m_RichText = richText;
        MarkChanged();
    }
}

std::vector<TextRun> Label::Runs() const
{
    if (m_RichText)
        return ParseRichText(m_Text, m_FontSize, m_Bold);
    if (m_Text.empty())
        return {};
    return {TextRun{m_Text, m_FontSize, m_Bold, false, {}}};
}

namespace {

enum class PieceKind { Word, Space, Break };

/// A word, a stretch of spaces or a line break inside one run.
struct Piece {
    size_t run;
    std::string_view text;
    PieceKind kind;
    float width;
};

TextStyle StyleOf(const TextRun& run)
{
    return {run.pixelSize, run.bold};
}

} // namespace

void Label::Build(RenderDevice& device, float width)
{
    m_Segments.clear();
    m_Lines.clear();
    m_BlockSize = {};
    m_Built = true;
    m_BuiltWith = &device;
    m_BuiltWidth = width;

    const std::vector<TextRun> runs = Runs();
    std::vector<Piece> pieces;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string_view text = runs[r].text;
        size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '\n') {
                pieces.push_back({r, text.substr(at, 1), PieceKind::Break, 0});
                ++at;
                continue;
            }
            const bool space = text[at] == ' ';
            size_t end = at;
            while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == space)
                ++end;
            const std::string_view slice = text.substr(at, end - at);
            const float pieceWidth = m_Wrap ? device.MeasureText(slice, StyleOf(runs[r])).x : 0;
            pieces.push_back({r, slice, space ? PieceKind::Space : PieceKind::Word, pieceWidth});
            at = end;
        }
    }

    // Pieces of the line being filled, and spaces waiting for the next word.
    std::vector<Piece> line;
    std::vector<Piece> pendingSpaces;
    float lineWidth = 0;
    float pendingWidth = 0;
    const float emptyLineHeight = device.MeasureText(" ", {m_FontSize, m_Bold}).y;

    const auto flushLine = [&] {
        Line laid;
        laid.top = m_BlockSize.y;
        size_t first = 0;
        while (first < line.size()) {
            size_t last = first;
            while (last + 1 < line.size() && line[last + 1].run == line[first].run)
                ++last;
            // Pieces of one run on one line are neighbours in the run's text.
            const char* begin = line[first].text.data();
            const char* end = line[last].text.data() + line[last].text.size();
            const std::string_view text(begin, static_cast<size_t>(end - begin));
            const TextRun& run = runs[line[first].run];
            Segment segment;
            segment.line = static_cast<int>(m_Lines.size());
            segment.x = laid.width;
            segment.size = device.MeasureText(text, StyleOf(run));
            segment.texture = device.RenderText(text, StyleOf(run));
            segment.hasColor = run.hasColor;
            segment.color = run.color;
            laid.width += segment.size.x;
            laid.height = std::max(laid.height, segment.size.y);
            m_Segments.push_back(std::move(segment));
            first = last + 1;
        }
        if (line.empty())
            laid.height = emptyLineHeight;
        m_BlockSize.x = std::max(m_BlockSize.x, laid.width);
        m_BlockSize.y += laid.height;
        m_Lines.push_back(laid);
        line.clear();
        pendingSpaces.clear();
        lineWidth = 0;
        pendingWidth = 0;
    };

    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case PieceKind::Break:
            flushLine();
            break;
        case PieceKind::Space:
            pendingSpaces.push_back(piece);
            pendingWidth += piece.width;
            break;
        case PieceKind::Word:
            if (m_Wrap && !line.empty() && lineWidth + pendingWidth + piece.width > width) {
                flushLine();
            } else {
                line.insert(line.end(), pendingSpaces.begin(), pendingSpaces.end());
                lineWidth += pendingWidth;
            }
            pendingSpaces.clear();
            pendingWidth = 0;
            line.push_back(piece);
            lineWidth += piece.width;
            break;
        }
    }
    if (!line.empty() || !m_Lines.empty())
        flushLine();
}

Vec2 Label::TextSize(RenderDevice& device, float width)
{
    if (!m_Built || m_BuiltWith != &device || (m_Wrap && std::abs(width - m_BuiltWidth) > 0.01f))
        Build(device, width);
    return m_BlockSize;
}

void Label::Draw(const GraphicDrawArgs& args)
{
    const Color base = DrawColor(args.groupAlpha);
    if (base.a <= 0 || m_Text.empty())
        return;
    const Vec2 block = TextSize(args.device, args.rect.width);
    const float horizontal = HorizontalFraction(m_Alignment);
    const float vertical = VerticalFraction(m_Alignment);
    const float blockTop = args.rect.y + vertical * args.rect.height + (1 - vertical) * block.y;
    const Color tint = GetTint();
    for (const Segment& segment : m_Segments) {
        if (!segment.texture)
            continue;
        const Line& line = m_Lines[static_cast<size_t>(segment.line)];
        const float lineLeft = args.rect.x + horizontal * (args.rect.width - line.width);
        // Runs of different sizes share the line's bottom.
        const Rect local{lineLeft + segment.x, blockTop - line.top - line.height, segment.size.x, segment.size.y};
        DrawQuad quad = QuadFor(args.toScreen, local);
        quad.texture = segment.texture.get();
        quad.source = {0, 0, static_cast<float>(segment.texture->Width()), static_cast<float>(segment.texture->Height())};
        quad.color = segment.hasColor
            ? Color{segment.color.r * tint.r, segment.color.g * tint.g, segment.color.b * tint.b, segment.color.a * base.a}
            : base;
        if (quad.color.a > 0)
            args.device.Draw(quad);
    }
}

} // namespace Engine
