#pragma once

#include "Drawing.h"
#include "Outline.h"
#include "Sprite.h"
#include "SvgRenderer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Bake
{
/// Pieces draw in the order of their numbers and the dragged piece draws at
/// 201, so a level holds at most 200 pieces to keep the dragged one on top.
constexpr int MAX_PIECES = 200;
/// The shortest side a piece may have, in board pixels: smaller ones are too
/// fiddly to hold with a finger on a phone.
constexpr int MIN_PIECE_SIDE_PIXELS = 48;

/// What a bake may change from its defaults.
struct BakeOptions
{
    std::optional<int> m_Level;     ///< level number; taken from the file name when absent
    int m_MaxPieces = MAX_PIECES;   ///< more pieces than this refuses the drawing
    int m_MinPieceSidePixels = MIN_PIECE_SIDE_PIXELS; ///< a piece with a shorter side refuses the drawing
    OutlineStyle m_Outline;         ///< look of the part outlines
    LineStyle m_Line;               ///< look of the line drawing
};

/// One baked piece; its place is the centre of its sprite's box.
struct BakedPiece
{
    int m_Number = 0;   ///< 0..n-1 in document order over all parts; the sprite's name
    int m_Part = 0;     ///< index of its part
    std::string m_Id;   ///< id as drawn, empty when it had none
    std::string m_Description; ///< how messages name its element: `<g id="door"> (line 12)`
    Sprite m_Sprite;    ///< the piece alone, trimmed
};

/// One baked part.
struct BakedPart
{
    std::string m_Id;           ///< the part group's id
    Sprite m_Outline;           ///< faint silhouette with contours of its pieces
    std::vector<int> m_Pieces;  ///< its piece numbers in order
};

/// Everything a level's resources are made of, still in memory.
struct BakedLevel
{
    int m_Level = 0;                    ///< level number
    std::string m_Source;               ///< file name of the drawing
    LevelSettings m_Settings;           ///< pixels per unit, drag offset, hint delay
    int m_BoardWidthPixels = 0;         ///< the board (viewBox) width
    int m_BoardHeightPixels = 0;        ///< the board (viewBox) height
    std::optional<Sprite> m_Background; ///< the "background" element, when drawn
    Sprite m_Finished;                  ///< the whole picture, board-sized
    Sprite m_LineDrawing;               ///< contours only, board-sized
    std::vector<BakedPart> m_Parts;     ///< in playing order
    std::vector<BakedPiece> m_Pieces;   ///< indexed by piece number
    std::vector<std::string> m_Colours; ///< distinct colours the drawing names, as "#rrggbb", sorted
    std::vector<std::string> m_Warnings; ///< things worth fixing that do not refuse the drawing
};

/// The piece with the shortest short side (the first of equals), or null
/// for a level without pieces.
const BakedPiece* SmallestPiece(const BakedLevel& level);

/// Reads, checks and renders one level drawing. Throws BakeError naming the
/// file and the element when the drawing is refused.
BakedLevel BakeLevel(const std::filesystem::path& drawing, const BakeOptions& options);
/// The same for SVG text that stands for `file`.
BakedLevel BakeLevelText(std::string text, const std::filesystem::path& file, const BakeOptions& options);
} // namespace Bake
