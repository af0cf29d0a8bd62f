/*
 * Shrinks the pictures of each baked level and lays them out as rows of one PNG. Add makes three
 * thumbnails at a common scale and stores them, so the full-size level is no longer needed
 * afterwards. Write first measures all rows to size the sheet, then paints them in the order they
 * were added.
 */
#include "ContactSheet.h"

#include "BakeError.h"
#include "Thumbnail.h"

#include <algorithm>
#include <string>

namespace Bake
{
ContactSheet::ContactSheet(const ContactSheetOptions& options) : m_Options(options) {}

void ContactSheet::Add(const BakedLevel& level)
{
    // All three pictures share this scale, so they line up: a board 1200 pixels high in a
    // 240-pixel cell gives 0.2.
    const double scale = static_cast<double>(m_Options.m_CellHeightPixels) / level.m_BoardHeightPixels;
    const Rgb white{255, 255, 255};
    const Rgb neutral{200, 203, 214};
    Row row;
    row.m_Level = level.m_Level;
    row.m_Finished = Thumbnail(level, {&level.m_Finished}, scale, nullptr);
    // Borrows pointers into `level`, used only during this call. The background goes first so that
    // the part outlines come after it.
    std::vector<const Sprite*> outlines;
    if (level.m_Background) {
        outlines.push_back(&*level.m_Background);
    }
    for (const BakedPart& part : level.m_Parts) {
        outlines.push_back(&part.m_Outline);
    }
    row.m_Outlines = Thumbnail(level, outlines, scale, level.m_Background ? nullptr : &neutral);
    row.m_LineDrawing = Thumbnail(level, {&level.m_LineDrawing}, scale, &white);
    m_Rows.push_back(std::move(row));
}

void ContactSheet::Write(const std::filesystem::path& file) const
{
    if (m_Rows.empty()) {
        throw BakeError("no levels to put on the contact sheet");
    }
    const int gap = m_Options.m_GapPixels;
    int width = 0;
    for (const Row& row : m_Rows) {
        // Four gaps: one after the label column and one after each of the three pictures. The
        // widest row sets the sheet's width.
        width = std::max(width, m_Options.m_LabelWidthPixels + row.m_Finished.Width() + row.m_Outlines.Width() +
                                    row.m_LineDrawing.Width() + 4 * gap);
    }
    const int height = static_cast<int>(m_Rows.size()) * (m_Options.m_CellHeightPixels + gap) + gap;
    SvgCore::Image sheet(width, height);
    cairo_t* cr = cairo_create(sheet.Surface());
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.95);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 30.0);
    int top = gap;
    for (const Row& row : m_Rows) {
        cairo_set_source_rgb(cr, 0.17, 0.18, 0.26);
        // Cairo places text by its baseline, so the extra 10 brings the 30-unit digits near the
        // middle of the row.
        cairo_move_to(cr, gap, top + m_Options.m_CellHeightPixels / 2.0 + 10.0);
        cairo_show_text(cr, std::to_string(row.m_Level).c_str());
        int left = m_Options.m_LabelWidthPixels + gap;
        for (const SvgCore::Image* cell : {&row.m_Finished, &row.m_Outlines, &row.m_LineDrawing}) {
            cairo_set_source_surface(cr, cell->Surface(), left, top);
            cairo_paint(cr);
            left += cell->Width() + gap;
        }
        top += m_Options.m_CellHeightPixels + gap;
    }
    cairo_destroy(cr);
    sheet.WritePng(file);
}
} // namespace Bake
