/*
 * Draws the faint silhouette that stands for a part, with a contour along the inside of each
 * piece's edge. Each piece's alpha is eroded to find its interior, and what erosion removed
 * becomes the contour. The pieces are then blended in order into float buffers the size of their
 * joint box, and a last pass packs these into premultiplied 32-bit pixels. Colour and opacity are
 * accumulated separately, because the pieces cover each other as if opaque while the result stays
 * translucent.
 */
#include "Outline.h"

#include <algorithm>
#include <cmath>

namespace Bake
{
namespace
{
// One step of erosion: the minimum over the 3x3 square (or the 3-pixel
// cross); alternating both approximates a round pen. Outside counts as 0.
std::vector<float> ErodeOnce(const std::vector<float>& in, int width, int height, bool square)
{
    // The result goes into a second buffer, since eroding in place would let pixels already
    // lowered eat into their neighbours within the same step.
    std::vector<float> out(in.size());
    auto at = [&](int x, int y) {
        // Counting the outside as 0 gives a shape that touches the border of its trimmed image a
        // contour there too.
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : in[static_cast<std::size_t>(y) * width + x];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float m = std::min({at(x, y), at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)});
            if (square) {
                m = std::min({m, at(x - 1, y - 1), at(x + 1, y - 1), at(x - 1, y + 1), at(x + 1, y + 1)});
            }
            out[static_cast<std::size_t>(y) * width + x] = m;
        }
    }
    return out;
}

float Channel(int value)
{
    return static_cast<float>(value) / 255.0f;
}
} // namespace

Sprite BuildOutline(const std::vector<const Sprite*>& pieces, const OutlineStyle& style)
{
    SvgCore::PixelBox box;
    for (const Sprite* piece : pieces) {
        box = box.United(piece->m_Box);
    }
    Sprite outline;
    // Without pieces, or with nothing but empty boxes, the result is a default Sprite.
    if (box.Empty()) {
        return outline;
    }
    const std::size_t area = static_cast<std::size_t>(box.m_Width) * box.m_Height;
    // Premultiplied colour and coverage composited with "over", plus the
    // opacity each pixel ends with, composited the same way.
    std::vector<float> red(area), green(area), blue(area), cover(area), opacity(area);
    const float fillAlpha = static_cast<float>(style.m_FillAlpha);
    const float contourAlpha = static_cast<float>(style.m_ContourAlpha);

    for (const Sprite* piece : pieces) {
        const int width = piece->m_Image.Width();
        const int height = piece->m_Image.Height();
        std::vector<float> alpha(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                alpha[static_cast<std::size_t>(y) * width + x] = static_cast<float>(piece->m_Image.Alpha(x, y)) / 255.0f;
            }
        }
        std::vector<float> inner = alpha;
        // The default of 3 steps runs square, cross, square. A solid 10 x 10 piece shrinks to 8, 6
        // and then 4 pixels a side, which leaves a contour 3 pixels wide.
        for (int step = 0; step < style.m_ContourPixels; ++step) {
            inner = ErodeOnce(inner, width, height, step % 2 == 0);
        }
        // Moves the piece from its own pixels to those of the joint box. The target index stays in
        // range only while a piece's image is no larger than its m_Box.
        const int offsetX = piece->m_Box.m_Left - box.m_Left;
        const int offsetY = piece->m_Box.m_Top - box.m_Top;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t source = static_cast<std::size_t>(y) * width + x;
                const float a = alpha[source];
                if (a <= 0.0f) {
                    continue;
                }
                const float fill = inner[source];
                // Not negative, because erosion takes a minimum that includes the pixel itself.
                // Contour and fill therefore add up to the piece's alpha.
                const float contour = a - fill;
                const std::size_t target = static_cast<std::size_t>(offsetY + y) * box.m_Width + offsetX + x;
                // An opaque pixel keeps nothing of what lies below, so a later piece hides the
                // contour of an earlier one.
                const float keep = 1.0f - a;
                red[target] = Channel(style.m_Contour.m_Red) * contour + Channel(style.m_Fill.m_Red) * fill +
                              red[target] * keep;
                green[target] = Channel(style.m_Contour.m_Green) * contour + Channel(style.m_Fill.m_Green) * fill +
                                green[target] * keep;
                blue[target] = Channel(style.m_Contour.m_Blue) * contour + Channel(style.m_Fill.m_Blue) * fill +
                               blue[target] * keep;
                cover[target] = a + cover[target] * keep;
                opacity[target] = contourAlpha * contour + fillAlpha * fill + opacity[target] * keep;
            }
        }
    }

    outline.m_Box = box;
    outline.m_Image = SvgCore::Image(box.m_Width, box.m_Height);
    for (int y = 0; y < box.m_Height; ++y) {
        std::uint32_t* row = outline.m_Image.Row(y);
        for (int x = 0; x < box.m_Width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * box.m_Width + x;
            if (cover[i] <= 0.0f) {
                continue;
            }
            // Colour is coverage-weighted; its opacity is the composed one.
            const float scale = opacity[i] / cover[i] * 255.0f;
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
            row[x] = (byte(opacity[i] * 255.0f) << 24) | (byte(red[i] * scale) << 16) | (byte(green[i] * scale) << 8) |
                     byte(blue[i] * scale);
        }
    }
    // Cairo must be told that the pixels were written directly, or it may go on using cached
    // contents.
    cairo_surface_mark_dirty(outline.m_Image.Surface());
    return outline;
}
} // namespace Bake
