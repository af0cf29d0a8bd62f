#pragma once

#include "LevelBaker.h"

#include <filesystem>
#include <vector>

namespace Bake
{
/// Which picture of each level a grid shows.
enum class GridPicture
{
    Finished,    ///< the finished picture
    LineDrawing, ///< the line drawing on a white card, as the library shows it
};

/// Looks of a picture grid.
struct PictureGridOptions
{
    GridPicture m_Picture = GridPicture::Finished; ///< what each cell shows
    int m_Columns = 6;                             ///< cells in a row
    int m_CellWidthPixels = 300;                   ///< width of each picture; its height follows the board
    int m_GapPixels = 24;                          ///< space around and between cells
};

/// One PNG with one picture per level added, in rows of a fixed number of
/// cards on a paper backdrop, each with its level number in a badge below.
class PictureGrid
{
public:
    /// An empty grid.
    explicit PictureGrid(const PictureGridOptions& options = {});
    /// Adds a cell for `level`; only a small copy of its picture is kept.
    void Add(const BakedLevel& level);
    /// Writes the grid as PNG, cells in the order added. Throws BakeError
    /// when there are no cells or the file cannot be written.
    void Write(const std::filesystem::path& file) const;

private:
    struct Cell
    {
        int m_Level = 0;
        SvgCore::Image m_Picture;
    };

    PictureGridOptions m_Options;
    std::vector<Cell> m_Cells;
};
} // namespace Bake
