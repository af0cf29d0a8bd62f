/*
 * Collects a scaled-down picture of each level and lays them out as one PNG sheet of rounded cards
 * with numbered badges. Add shrinks the picture at once through Thumbnail, so the full-size level
 * need not outlive the call. Write then goes over the cells twice, once to find the largest size
 * and once to draw. It leaves the cells unchanged, and they appear in the order of the Add calls.
 */
#include "PictureGrid.h"

#include "BakeError.h"
#include "Thumbnail.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Bake
{
namespace
{
constexpr double PI = 3.14159265358979323846;

// Splits 0xRRGGBB into cairo's 0 to 1 range: 0xffd166 becomes 1.0, 0.82 and 0.4.
void SetColour(cairo_t* cr, int hex, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, ((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0,
                          alpha);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    // Without a new sub-path, cairo would join the first arc to the current point, such as the one
    // the previous badge's text leaves behind.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, PI / 2, PI);
    cairo_arc(cr, x + radius, y + radius, radius, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

constexpr int INK = 0x3d3553;
constexpr int PAPER = 0xfff4dc;
constexpr int CARD = 0xffffff;
constexpr int SUN = 0xffd166;
} // namespace

PictureGrid::PictureGrid(const PictureGridOptions& options) : m_Options(options) {}

void PictureGrid::Add(const BakedLevel& level)
{
    const double scale = static_cast<double>(m_Options.m_CellWidthPixels) / level.m_BoardWidthPixels;
    Cell cell;
    cell.m_Level = level.m_Level;
    if (m_Options.m_Picture == GridPicture::Finished) {
        cell.m_Picture = Thumbnail(level, {&level.m_Finished}, scale, nullptr);
    } else {
        const Rgb white{255, 255, 255};
        cell.m_Picture = Thumbnail(level, {&level.m_LineDrawing}, scale, &white);
    }
    m_Cells.push_back(std::move(cell));
}

void PictureGrid::Write(const std::filesystem::path& file) const
{
    if (m_Cells.empty()) {
        throw BakeError("no levels to put on the picture sheet");
    }
    const int gap = m_Options.m_GapPixels;
    // Fewer cells than columns narrow the sheet to fit, and the lower bound of 1 keeps the
    // divisions below valid for a zero or negative setting.
    const int columns = std::max(1, std::min(m_Options.m_Columns, static_cast<int>(m_Cells.size())));
    // Rounds up so that a part-filled last row counts: 7 cells in 6 columns give (7 + 5) / 6 = 2
    // rows.
    const int rows = (static_cast<int>(m_Cells.size()) + columns - 1) / columns;
    int cellWidth = 0;
    int cellHeight = 0;
    for (const Cell& cell : m_Cells) {
        cellWidth = std::max(cellWidth, cell.m_Picture.Width());
        cellHeight = std::max(cellHeight, cell.m_Picture.Height());
    }
    // Under each card, a strip holding its level number in a sun badge.
    const int badgeHeight = static_cast<int>(std::lround(cellWidth / 8.0));
    // For a cell 300 wide the badge is lround(37.5) = 38 high and the strip 50.
    const int labelHeight = badgeHeight + 12;
    SvgCore::Image sheet(columns * (cellWidth + gap) + gap, rows * (cellHeight + labelHeight + gap) + gap);
    cairo_t* cr = cairo_create(sheet.Surface());
    SetColour(cr, PAPER);
    cairo_paint(cr);
    const double radius = std::max(4.0, cellWidth / 14.0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, badgeHeight * 0.6);
    for (std::size_t i = 0; i < m_Cells.size(); ++i) {
        const Cell& cell = m_Cells[i];
        const double left = gap + static_cast<double>(i % columns) * (cellWidth + gap);
        const double top = gap + static_cast<double>(i / columns) * (cellHeight + labelHeight + gap);
        const double width = cell.m_Picture.Width();
        const double height = cell.m_Picture.Height();
        // Card with its flat shadow, the picture clipped to its rounded corners.
        SetColour(cr, INK, 0.2);
        RoundedRectangle(cr, left, top + 6, width, height, radius);
        cairo_fill(cr);
        SetColour(cr, CARD);
        RoundedRectangle(cr, left, top, width, height, radius);
        // Keeps the path, so the clip below reuses the same rounded outline.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_set_source_surface(cr, cell.m_Picture.Surface(), left, top);
        cairo_paint(cr);
        // Lifts the clip, which would otherwise cut off the outer half of the outline and hide the
        // badge.
        cairo_restore(cr);
        SetColour(cr, INK);
        cairo_set_line_width(cr, 3.0);
        RoundedRectangle(cr, left, top, width, height, radius);
        cairo_stroke(cr);

        const std::string number = std::to_string(cell.m_Level);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, number.c_str(), &extents);
        const double badgeWidth = std::max(1.6 * badgeHeight, extents.width + badgeHeight);
        const double badgeLeft = left + (width - badgeWidth) / 2.0;
        const double badgeTop = top + height + 10.0;
        RoundedRectangle(cr, badgeLeft, badgeTop, badgeWidth, badgeHeight - 2.0, (badgeHeight - 2.0) / 2.0);
        SetColour(cr, SUN);
        cairo_fill_preserve(cr);
        SetColour(cr, INK);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The bearings are the offset from the text origin to its ink, so subtracting them centres
        // the visible digits rather than the origin.
        cairo_move_to(cr, badgeLeft + (badgeWidth - extents.width) / 2.0 - extents.x_bearing,
                      badgeTop + (badgeHeight - 2.0) / 2.0 - extents.y_bearing - extents.height / 2.0);
        cairo_show_text(cr, number.c_str());
    }
    cairo_destroy(cr);
    sheet.WritePng(file);
}
} // namespace Bake
