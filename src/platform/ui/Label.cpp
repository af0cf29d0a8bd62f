/*
 * Lays text out into lines of styled segments, renders each segment to a texture and draws the
 * textures as quads. Setters that affect layout drop the cached results; Draw compares its
 * rectangle, density and device with those of the last build and calls Build only when one that
 * matters differs. Build picks a scale through FitScale or lays out at full size, and both go
 * through Arrange, which only measures. PreferredSize runs Arrange too but keeps a separate cache,
 * so asking for a size never disturbs what is drawn.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace Engine {

namespace {

/// Sizes closer than this are the same size.
constexpr float SIZE_SLACK = 0.01f;

enum class PieceKind { Word, Space, Break };

/// A word, a stretch of spaces or a line break inside one run.
struct Piece {
    // Index into the runs given to Arrange; text is a view into that run's string, so the runs
    // must outlive the pieces.
    size_t run;
    std::string_view text;
    PieceKind kind;
    /// Canvas units; measured only when wrapping.
    float width;
};

} // namespace

void Label::MarkChanged()
{
    // Only the flags fall; the old arrangement and its textures stay until the next Build replaces
    // them.
    m_Built = false;
    m_PreferredValid = false;
}

void Label::SetText(std::string text)
{
    if (text == m_Text)
        return;
    m_Text = std::move(text);
    MarkChanged();
}

void Label::SetFontSize(int size)
{
    // Clamping before the comparison means that asking for 0 on a label already at size 1 changes
    // nothing and keeps the caches.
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

void Label::SetFitToBox(bool fit)
{
    if (fit != m_FitToBox) {
        m_FitToBox = fit;
        MarkChanged();
    }
}

std::vector<TextRun> Label::Runs() const
{
    if (m_RichText)
        return ParseRichText(m_Text, m_FontSize, m_Bold);
    // No runs means no lines and a block of zero size.
    if (m_Text.empty())
        return {};
    return {TextRun{m_Text, m_FontSize, m_Bold, false, {}}};
}

void Label::Arrange(RenderDevice& device, const std::vector<TextRun>& runs, int baseSize, bool baseBold, const LayoutRequest& request,
                    Arrangement& out)
{
    // FitScale passes the same object to many trials, so results of the previous one must be
    // cleared.
    out.segments.clear();
    out.lines.clear();
    out.block = {};
    const float density = request.pixelsPerUnit > 0 ? request.pixelsPerUnit : 1.0f;
    // Text is measured and rendered in screen pixels, and placed in canvas units.
    const auto styleOf = [&](int size, bool bold) {
        // Size 32 at scale 0.8 and density 1.5 is 38.4, rendered at 38 pixels. The floor of 1
        // keeps tiny scales from asking for a zero size.
        return TextStyle{std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * request.scale * density))), bold};
    };
    const auto measure = [&](std::string_view text, const TextStyle& style) { return device.MeasureText(text, style) * (1.0f / density); };

    std::vector<Piece> pieces;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string_view text = runs[r].text;
        const TextStyle style = styleOf(runs[r].pixelSize, runs[r].bold);
        size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '\n') {
                pieces.push_back({r, text.substr(at, 1), PieceKind::Break, 0});
                ++at;
                continue;
            }
            const bool space = text[at] == ' ';
            size_t end = at;
            // The character at the start matches its own kind and is no line break, so the loop
            // takes at least one and the outer loop moves on.
            while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == space)
                ++end;
            const std::string_view slice = text.substr(at, end - at);
            // Without wrapping no decision depends on piece widths, so the device is spared the
            // measuring.
            const float pieceWidth = request.wrap ? measure(slice, style).x : 0;
            pieces.push_back({r, slice, space ? PieceKind::Space : PieceKind::Word, pieceWidth});
            at = end;
        }
    }

    // Pieces of the line being filled, and spaces waiting for the next word.
    std::vector<Piece> line;
    std::vector<Piece> pendingSpaces;
    float lineWidth = 0;
    float pendingWidth = 0;
    // A blank line has no segment to take a height from, so it uses the height of a space in the
    // label's base style.
    const float emptyLineHeight = measure(" ", styleOf(baseSize, baseBold)).y;

    const auto flushLine = [&] {
        Line laid;
        laid.top = out.block.y;
        size_t first = 0;
        while (first < line.size()) {
            size_t last = first;
            // Neighbouring pieces of one run become one segment, so they are measured and rendered
            // as a single string with a single texture.
            while (last + 1 < line.size() && line[last + 1].run == line[first].run)
                ++last;
            // Pieces of one run on one line are neighbours in the run's text.
            const char* begin = line[first].text.data();
            const char* end = line[last].text.data() + line[last].text.size();
            const TextRun& run = runs[line[first].run];
            Segment segment;
            segment.text.assign(begin, end);
            segment.style = styleOf(run.pixelSize, run.bold);
            segment.line = static_cast<int>(out.lines.size());
            segment.x = laid.width;
            // The joined text is measured afresh and sets the line's real width; the summed piece
            // widths only decide where to break.
            segment.size = measure(segment.text, segment.style);
            segment.hasColor = run.hasColor;
            segment.color = run.color;
            laid.width += segment.size.x;
            laid.height = std::max(laid.height, segment.size.y);
            out.segments.push_back(std::move(segment));
            first = last + 1;
        }
        if (line.empty())
            laid.height = emptyLineHeight;
        out.block.x = std::max(out.block.x, laid.width);
        out.block.y += laid.height;
        out.lines.push_back(laid);
        line.clear();
        // Spaces still waiting at the end of a line are dropped, so they add nothing to its width
        // and do not shift its alignment.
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
            // Spaces are held back until a word follows them on the same line. Those after an
            // explicit break are kept as an indent, since the next word brings them in.
            pendingSpaces.push_back(piece);
            pendingWidth += piece.width;
            break;
        case PieceKind::Word:
            // At width 100, a line of 60 with a waiting space of 5 and a word of 40 comes to 105,
            // so the word starts a new line and the space is dropped. The check for an empty line
            // lets an overlong word stand alone without a blank line before it.
            if (request.wrap && !line.empty() && lineWidth + pendingWidth + piece.width > request.width) {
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
    // Closes the last line. A text ending in a line break gets an empty line after it, while one
    // of nothing but spaces gets no line.
    if (!line.empty() || !out.lines.empty())
        flushLine();
}

float Label::FitScale(RenderDevice& device, const std::vector<TextRun>& runs, Vec2 box, float pixelsPerUnit, Arrangement& out) const
{
    const auto fits = [&](const Arrangement& laid) { return laid.block.x <= box.x + SIZE_SLACK && laid.block.y <= box.y + SIZE_SLACK; };
    // Full size without wrapping is tried first, so a text that fits this way stays on its written
    // lines even when wrapping is on.
    Arrange(device, runs, m_FontSize, m_Bold, {box.x, 1, pixelsPerUnit, false}, out);
    if (fits(out))
        return 1;

    // Trials go by whole pixel sizes of the base size, so each one differs.
    const int basePixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_FontSize) * pixelsPerUnit)));
    // For 32 base pixels the limit is 25.6, rounded up to 26 so that the shrunk text stays at or
    // above the smallest share.
    const int minPixels = std::max(1, static_cast<int>(std::ceil(static_cast<float>(basePixels) * MIN_FIT_SCALE)));
    const auto scaleOf = [basePixels](int pixels) { return static_cast<float>(pixels) / static_cast<float>(basePixels); };
    Arrangement trial;
    // The largest pixel size in [low, high] at which the text fits; a smaller
    // size never takes more room, so the search halves the range each time.
    const auto largestFitting = [&](int low, int high, bool wrap) -> std::optional<int> {
        std::optional<int> best;
        while (low <= high) {
            // For the range 26 to 31 the first trial is 28; if that fits, 30 and then 31 follow,
            // so three layouts replace six.
            const int middle = low + (high - low) / 2;
            Arrange(device, runs, m_FontSize, m_Bold, {box.x, scaleOf(middle), pixelsPerUnit, wrap}, trial);
            if (fits(trial)) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return best;
    };

    bool wrap = false;
    // Starts one below the base size, since that size has just failed without wrapping. The
    // wrapped search below includes it, as it has not been tried wrapped.
    std::optional<int> pixels = largestFitting(minPixels, basePixels - 1, false);
    if (!pixels && m_Wrap) {
        wrap = true;
        pixels = largestFitting(minPixels, basePixels, true);
    }
    if (!pixels) {
        // Nothing down to the smallest share fits: shrink on until it does, so nothing overflows.
        wrap = m_Wrap;
        // One pixel is the floor, taken when the search finds nothing or its range is empty
        // because minPixels is already 1.
        pixels = largestFitting(1, minPixels - 1, wrap).value_or(1);
    }
    const float scale = scaleOf(*pixels);
    // The last trial may have been a size that failed, so the chosen one is laid out again into
    // out.
    Arrange(device, runs, m_FontSize, m_Bold, {box.x, scale, pixelsPerUnit, wrap}, out);
    return scale;
}

bool Label::NeedsBuild(const RenderDevice& device, Vec2 box, float pixelsPerUnit) const
{
    // Density multiplies every size, so its tolerance is 0.0001 rather than the 0.01 used for
    // lengths. Colour, alignment and position are not compared, because Draw applies them afresh
    // each time.
    if (!m_Built || m_BuiltWith != &device || std::abs(pixelsPerUnit - m_BuiltDensity) > SIZE_SLACK * SIZE_SLACK)
        return true;
    if ((m_Wrap || m_FitToBox) && std::abs(box.x - m_BuiltBox.x) > SIZE_SLACK)
        return true;
    // Height matters only to fitting; wrapping alone depends on the width.
    return m_FitToBox && std::abs(box.y - m_BuiltBox.y) > SIZE_SLACK;
}

void Label::Build(RenderDevice& device, Vec2 box, float pixelsPerUnit)
{
    // Records what this build was made for, which NeedsBuild compares on later draws.
    m_Built = true;
    m_BuiltWith = &device;
    m_BuiltBox = box;
    m_BuiltDensity = pixelsPerUnit;
    const std::vector<TextRun> runs = Runs();
    // A rectangle not laid out yet (no size) gives the text nothing to fit to.
    if (m_FitToBox && box.x > 0 && box.y > 0) {
        m_FitScale = FitScale(device, runs, box, pixelsPerUnit, m_Arranged);
    } else {
        m_FitScale = 1;
        Arrange(device, runs, m_FontSize, m_Bold, {box.x, 1, pixelsPerUnit, m_Wrap}, m_Arranged);
    }
    // Rendering waits until the scale is settled, so the trials in FitScale create no textures.
    for (Segment& segment : m_Arranged.segments)
        segment.texture = device.RenderText(segment.text, segment.style);
}

Vec2 Label::PreferredSize(RenderDevice& device, float width, float pixelsPerUnit)
{
    // Without wrapping the width has no influence on the result, so a different one still hits the
    // cache.
    if (m_PreferredValid && m_PreferredWith == &device && std::abs(pixelsPerUnit - m_PreferredDensity) <= SIZE_SLACK * SIZE_SLACK
        && (!m_Wrap || std::abs(width - m_PreferredWidth) <= SIZE_SLACK))
        return m_Preferred;
    Arrangement laid;
    // Scale 1 is requested even when the label fits its box, so the answer is the unshrunk size.
    Arrange(device, Runs(), m_FontSize, m_Bold, {width, 1, pixelsPerUnit, m_Wrap}, laid);
    m_PreferredValid = true;
    m_PreferredWith = &device;
    m_PreferredWidth = width;
    m_PreferredDensity = pixelsPerUnit;
    m_Preferred = laid.block;
    return m_Preferred;
}

void Label::Draw(const GraphicDrawArgs& args)
{
    const Color base = DrawColor(args.groupAlpha);
    if (base.a <= 0 || m_Text.empty())
        return;
    const Vec2 box{args.rect.width, args.rect.height};
    if (NeedsBuild(args.device, box, args.pixelsPerUnit))
        Build(args.device, box, args.pixelsPerUnit);
    const Vec2 block = m_Arranged.block;
    const float horizontal = HorizontalFraction(m_Alignment);
    const float vertical = VerticalFraction(m_Alignment);
    // With a rectangle from 0 to 100 and a block 40 high, a fraction of 1 puts the top at 100, 0.5
    // at 70, and 0 at 40 so that the block ends at the bottom.
    const float blockTop = args.rect.y + vertical * args.rect.height + (1 - vertical) * block.y;
    const Color tint = GetTint();
    for (const Segment& segment : m_Arranged.segments) {
        if (!segment.texture)
            continue;
        const Line& line = m_Arranged.lines[static_cast<size_t>(segment.line)];
        // Each line is aligned by its own width, not the block's, so centred lines of different
        // lengths are each centred.
        const float lineLeft = args.rect.x + horizontal * (args.rect.width - line.width);
        // Runs of different sizes share the line's bottom.
        const Rect local{lineLeft + segment.x, blockTop - line.top - line.height, segment.size.x, segment.size.y};
        DrawQuad quad = QuadFor(args.toScreen, local);
        quad.texture = segment.texture.get();
        quad.source = {0, 0, static_cast<float>(segment.texture->Width()), static_cast<float>(segment.texture->Height())};
        // A run with its own colour replaces the label's but still takes the tint, and base.a
        // carries the label's fading over to it.
        quad.color = segment.hasColor
            ? Color{segment.color.r * tint.r, segment.color.g * tint.g, segment.color.b * tint.b, segment.color.a * base.a}
            : base;
        if (quad.color.a > 0)
            args.device.Draw(quad);
    }
}

} // namespace Engine
