/*
 * Lays baked images out in rows on a sheet of fixed width and draws them with cairo. A first pass
 * over the added images gives each a place and, if it is sliced, a stretched size; only then is
 * the sheet's height known and the surface made. A second pass draws the paper, then each image,
 * its stretched copy with border ticks, and its label. The finished sheet is resized if asked and
 * written as PNG.
 */
#include "ContactSheet.h"

#include "UiArtError.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace UiArt
{
namespace
{
constexpr int SHEET_WIDTH = 1800;
constexpr int MARGIN = 48;
constexpr int GAP = 40;
// Room kept under each image for both label lines; the second has its baseline 56 pixels down, so
// larger text needs a larger value here.
constexpr int LABEL_HEIGHT = 72;
constexpr double LABEL_SIZE = 22.0;
constexpr const char* PAPER_TILE_NAME = "paper-dots";

// Lets unique_ptr end a cairo context on every way out of a scope, exceptions included.
struct CairoDeleter
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, CairoDeleter>;

/// Where one image goes on the sheet, in sheet pixels before scaling.
struct Placement
{
    const BakedUiImage* m_Image = nullptr;
    double m_X = 0.0;
    double m_Y = 0.0;
    // Also the flag Write and CellWidth test to decide whether there is a stretched copy.
    double m_StretchedWidth = 0.0;  ///< 0 when the image is not sliced
    double m_StretchedHeight = 0.0;
};

// The image, half a gap and the stretched copy share one cell: 192 pixels stretched to 480 need
// 192 + 20 + 480 = 692. The floor of 260 leaves small images some width for their labels.
double CellWidth(const Placement& placement)
{
    const double native = placement.m_Image->m_Bitmap.Width();
    const double stretched = placement.m_StretchedWidth > 0.0 ? GAP / 2.0 + placement.m_StretchedWidth : 0.0;
    return std::max(native + stretched, 260.0);
}

double CellHeight(const Placement& placement)
{
    return std::max<double>(placement.m_Image->m_Bitmap.Height(), placement.m_StretchedHeight) + LABEL_HEIGHT;
}

// Sliced images are shown again stretched: much wider, and taller too where
// the centre row is more than a sliver (a pill's is not meant to grow).
void ChooseStretch(Placement& placement)
{
    // Leaves both stretched sizes at 0 for an unsliced image, which the rest of the layout reads
    // as no second copy.
    const BakedUiImage& image = *placement.m_Image;
    if (!image.m_Sliced) {
        return;
    }
    const int width = image.m_Bitmap.Width();
    const int height = image.m_Bitmap.Height();
    const int centreHeight = height - image.m_Border.m_Top - image.m_Border.m_Bottom;
    // Whole pixels: slices meeting at a fraction would leave a seam.
    placement.m_StretchedWidth = std::round(std::max(width * 2.5, width + 240.0));
    // A height of 64 with borders of 28 and 28 has a centre of 8 and grows to 102; with borders of
    // 30 and 30 the centre is 4 and the height stays 64.
    placement.m_StretchedHeight = centreHeight >= 8 ? std::round(height * 1.6) : height;
}

// Paints the source rectangle (sx, sy, sw, sh) scaled to fill the target rectangle (dx, dy, dw,
// dh).
void DrawSlice(cairo_t* cr, cairo_surface_t* source, double sx, double sy, double sw, double sh, double dx, double dy,
               double dw, double dh)
{
    // A border of 0 gives slices with no area. They must be skipped before the scale below divides
    // by sw and sh.
    if (sw <= 0.0 || sh <= 0.0 || dw <= 0.0 || dh <= 0.0) {
        return;
    }
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, dw, dh);
    // The paint below covers everything it can reach, so the clip is what confines it to this
    // slice.
    cairo_clip(cr);
    // Translate comes before scale so that dx and dy stay in sheet pixels. The source offset after
    // them is in image pixels and puts (sx, sy) at the slice's corner.
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, dw / sw, dh / sh);
    cairo_set_source_surface(cr, source, -sx, -sy);
    // Without padding, filtering at the image's outer edge would blend with the transparency
    // beyond it and fade the edge.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

/// Draws the image through its 9-slice border at `width` x `height`.
void DrawNineSlice(cairo_t* cr, const BakedUiImage& image, double x, double y, double width, double height)
{
    // Each pair below is a start and a length. For a width of 192 with borders of 24 stretched to
    // 480, the source columns are (0, 24), (24, 144), (168, 24) and the targets (x, 24), (x + 24,
    // 432), (x + 456, 24). Corners therefore keep their size while the centre is drawn three times
    // as wide.
    const double w = image.m_Bitmap.Width();
    const double h = image.m_Bitmap.Height();
    const double left = image.m_Border.m_Left;
    const double right = image.m_Border.m_Right;
    const double top = image.m_Border.m_Top;
    const double bottom = image.m_Border.m_Bottom;
    const double sourceColumns[3][2] = {{0.0, left}, {left, w - left - right}, {w - right, right}};
    const double sourceRows[3][2] = {{0.0, top}, {top, h - top - bottom}, {h - bottom, bottom}};
    const double targetColumns[3][2] = {{x, left}, {x + left, width - left - right}, {x + width - right, right}};
    const double targetRows[3][2] = {{y, top}, {y + top, height - top - bottom}, {y + height - bottom, bottom}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            DrawSlice(cr, image.m_Bitmap.Surface(), sourceColumns[column][0], sourceRows[row][0],
                      sourceColumns[column][1], sourceRows[row][1], targetColumns[column][0], targetRows[row][0],
                      targetColumns[column][1], targetRows[row][1]);
        }
    }
}

void DrawPaper(cairo_t* cr, const BakedUiImage* tile, double width, double height)
{
    // The rectangle is the path that the fill at the end paints, whichever source is chosen in
    // between.
    cairo_rectangle(cr, 0, 0, width, height);
    if (tile != nullptr) {
        cairo_set_source_surface(cr, tile->m_Bitmap.Surface(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    } else {
        cairo_set_source_rgb(cr, 0xff / 255.0, 0xf4 / 255.0, 0xdc / 255.0);
    }
    cairo_fill(cr);
}

// Trims the six decimals std::to_string writes: 12.500000 becomes 12.5, and 8.000000 becomes 8
// once the bare point is dropped too.
std::string Units(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Writes the name in bold and the sizes below it; y is the bottom of the taller of the image and
// its copy. Cairo places text by its baseline, hence the font size added to each y.
void DrawLabel(cairo_t* cr, const BakedUiImage& image, double x, double y)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, LABEL_SIZE);
    cairo_set_source_rgb(cr, 0x3d / 255.0, 0x35 / 255.0, 0x53 / 255.0);
    cairo_move_to(cr, x, y + LABEL_SIZE + 8);
    cairo_show_text(cr, image.m_Name.c_str());
    std::string detail = std::to_string(image.m_WidthUnits) + " x " + std::to_string(image.m_HeightUnits) + " units";
    if (image.m_Sliced) {
        // Borders are stored in texture pixels, so they are divided back into the canvas units the
        // drawing uses. The double keeps halves: 25 pixels read as 12.5.
        const double ppu = PIXELS_PER_UNIT;
        detail += "  slice " + Units(image.m_Border.m_Left / ppu) + " " + Units(image.m_Border.m_Top / ppu) + " " +
                  Units(image.m_Border.m_Right / ppu) + " " + Units(image.m_Border.m_Bottom / ppu);
    }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, LABEL_SIZE * 0.8);
    cairo_move_to(cr, x, y + 2 * LABEL_SIZE + 12);
    cairo_show_text(cr, detail.c_str());
}

/// Ticks just outside the stretched copy where the border cuts the image.
void DrawBorderTicks(cairo_t* cr, const BakedUiImage& image, double x, double y, double width, double height)
{
    constexpr double NEAR = 4.0;
    // Must stay below GAP / 2, which is 20, or the left ticks would run into the unstretched
    // image.
    constexpr double FAR = 16.0;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0x5b / 255.0, 0x8d / 255.0, 0xef / 255.0);
    cairo_set_line_width(cr, 3.0);
    // Borders are not scaled when the copy is stretched, so their pixel widths apply unchanged
    // from either edge.
    for (const double column : {x + image.m_Border.m_Left, x + width - image.m_Border.m_Right}) {
        cairo_move_to(cr, column, y - FAR);
        cairo_line_to(cr, column, y - NEAR);
        cairo_move_to(cr, column, y + height + NEAR);
        cairo_line_to(cr, column, y + height + FAR);
    }
    for (const double row : {y + image.m_Border.m_Top, y + height - image.m_Border.m_Bottom}) {
        cairo_move_to(cr, x - FAR, row);
        cairo_line_to(cr, x - NEAR, row);
        cairo_move_to(cr, x + width + NEAR, row);
        cairo_line_to(cr, x + width + FAR, row);
    }
    // One stroke draws all the ticks, since each move_to began a separate piece of the path.
    cairo_stroke(cr);
    cairo_restore(cr);
}
} // namespace

void ContactSheet::Add(const BakedUiImage& image)
{
    // Only the address is kept, so an image held in a vector must not move through later growth
    // before Write runs.
    m_Images.push_back(&image);
}

void ContactSheet::Write(const std::filesystem::path& file, double scale) const
{
    std::vector<Placement> placements;
    const BakedUiImage* paperTile = nullptr;
    double x = MARGIN;
    double y = MARGIN;
    double rowHeight = 0.0;
    for (const BakedUiImage* image : m_Images) {
        // The paper tile also gets a cell of its own like any other image. If several carry the
        // name, the last one added becomes the background.
        if (image->m_Name == PAPER_TILE_NAME) {
            paperTile = image;
        }
        Placement placement;
        placement.m_Image = image;
        ChooseStretch(placement);
        const double width = CellWidth(placement);
        // The right limit is 1800 - 48 = 1752. Cells 692 wide start at 48 and 780; a third would
        // start at 1512 and end at 2204, so it opens a new row. The first test keeps an image
        // wider than the sheet from leaving an empty row above it.
        if (x > MARGIN && x + width > SHEET_WIDTH - MARGIN) {
            x = MARGIN;
            y += rowHeight + GAP;
            rowHeight = 0.0;
        }
        placement.m_X = x;
        placement.m_Y = y;
        x += width + GAP;
        rowHeight = std::max(rowHeight, CellHeight(placement));
        placements.push_back(placement);
    }
    const double sheetHeight = y + rowHeight + MARGIN;
    SvgCore::Image sheet(SHEET_WIDTH, static_cast<int>(std::ceil(sheetHeight)));
    {
        // The inner block ends the context before the sheet is read for resizing or writing.
        const Context context(cairo_create(sheet.Surface()));
        cairo_t* cr = context.get();
        DrawPaper(cr, paperTile, SHEET_WIDTH, sheetHeight);
        for (const Placement& placement : placements) {
            const BakedUiImage& image = *placement.m_Image;
            cairo_set_source_surface(cr, image.m_Bitmap.Surface(), placement.m_X, placement.m_Y);
            cairo_paint(cr);
            if (placement.m_StretchedWidth > 0.0) {
                const double stretchedX = placement.m_X + image.m_Bitmap.Width() + GAP / 2.0;
                DrawNineSlice(cr, image, stretchedX, placement.m_Y, placement.m_StretchedWidth,
                              placement.m_StretchedHeight);
                DrawBorderTicks(cr, image, stretchedX, placement.m_Y, placement.m_StretchedWidth,
                                placement.m_StretchedHeight);
            }
            // The label goes below whichever is taller, matching the height CellHeight reserved.
            DrawLabel(cr, image, placement.m_X,
                      placement.m_Y + std::max<double>(image.m_Bitmap.Height(), placement.m_StretchedHeight));
        }
    }
    // Drawn whole and then resized, so a smaller sheet shows how the finished
    // images look smaller, not how slices line up between pixels.
    if (scale != 1.0) {
        SvgCore::Image scaled(static_cast<int>(std::lround(sheet.Width() * scale)),
                              static_cast<int>(std::lround(sheet.Height() * scale)));
        {
            const Context context(cairo_create(scaled.Surface()));
            // The scale must be set before the source, because cairo fixes a pattern's placement
            // by the transformation in force when it is set.
            cairo_scale(context.get(), scale, scale);
            cairo_set_source_surface(context.get(), sheet.Surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(context.get()), CAIRO_FILTER_GOOD);
            cairo_paint(context.get());
        }
        sheet = std::move(scaled);
    }
    sheet.WritePng(file);
}
} // namespace UiArt
