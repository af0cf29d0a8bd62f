#pragma once

#include "LevelBaker.h"

#include <filesystem>
#include <vector>

namespace Bake
{
/// Looks of the contact sheet.
struct ContactSheetOptions
{
    int m_CellHeightPixels = 240; ///< height of each picture in a row
    int m_LabelWidthPixels = 70;  ///< column holding the level number
    int m_GapPixels = 12;         ///< space around and between pictures
};

/// One PNG showing, for every level added, a row with its number, its
/// finished picture, its part outlines over its background, and its line
/// drawing.
class ContactSheet
{
public:
    /// An empty sheet.
    explicit ContactSheet(const ContactSheetOptions& options = {});
    /// Adds a row for `level`; only small copies of its pictures are kept.
    void Add(const BakedLevel& level);
    /// Writes the sheet as PNG. Throws BakeError when there are no rows or the file cannot be written.
    void Write(const std::filesystem::path& file) const;

private:
    struct Row
    {
        int m_Level = 0;
        SvgCore::Image m_Finished;
        SvgCore::Image m_Outlines;
        SvgCore::Image m_LineDrawing;
    };

    ContactSheetOptions m_Options;
    std::vector<Row> m_Rows;
};
} // namespace Bake
