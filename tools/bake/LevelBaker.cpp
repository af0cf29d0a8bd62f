/*
 * Turns one drawing into a BakedLevel held in memory. Both entry points settle the level number
 * first, then get a Drawing from a file or from given text and hand it to one shared routine. That
 * routine renders each piece, builds each part's outline from its pieces' sprites, and then
 * renders the background, the finished board and the line drawing. A refused drawing ends in a
 * BakeError, so a caller gets a complete level or none.
 */
#include "LevelBaker.h"

#include "BakeError.h"
#include "Palette.h"

#include <algorithm>

namespace Bake
{
namespace
{
// A number in the options wins over the file name, so the name is not parsed at all in that case.
// Values below 1 given that way are refused.
int LevelNumber(const std::filesystem::path& file, const BakeOptions& options)
{
    if (!options.m_Level) {
        return LevelNumberFromFileName(file);
    }
    if (*options.m_Level < 1) {
        throw BakeError(file.filename().string() + ": the level number must be 1 or more");
    }
    return *options.m_Level;
}

BakedLevel BakeDrawing(const Drawing& drawing, int number, const BakeOptions& options)
{
    BakedLevel level;
    level.m_Level = number;
    level.m_Source = drawing.FileName();
    level.m_Settings = drawing.Settings();
    level.m_BoardWidthPixels = drawing.BoardWidthPixels();
    level.m_BoardHeightPixels = drawing.BoardHeightPixels();

    SvgRenderer renderer(drawing);
    // Every piece too small to hold, one line each, so one bake names them all.
    std::string tooSmall;
    for (const PartSource& partSource : drawing.Parts()) {
        BakedPart& part = level.m_Parts.emplace_back();
        part.m_Id = partSource.m_Id;
        std::vector<const Sprite*> sprites;
        for (const PieceSource& pieceSource : partSource.m_Pieces) {
            BakedPiece piece;
            // The count of pieces so far becomes the number and runs on across parts: after a part
            // with pieces 0 to 2, the next part starts at 3. It equals the index the piece gets in
            // m_Pieces, which the outline step below relies on.
            piece.m_Number = static_cast<int>(level.m_Pieces.size());
            piece.m_Part = static_cast<int>(level.m_Parts.size()) - 1;
            piece.m_Id = pieceSource.m_Id;
            piece.m_Description = pieceSource.m_Description;
            piece.m_Sprite = renderer.RenderElement(pieceSource.m_RenderId);
            // An empty box ends the bake at once, while a piece that is merely too small is noted
            // and the loop goes on.
            if (piece.m_Sprite.m_Box.Empty()) {
                throw BakeError(drawing.FileName() + ": piece " + std::to_string(piece.m_Number) + " " +
                                pieceSource.m_Description +
                                " in part \"" + part.m_Id + "\" paints nothing on the board (empty, hidden, "
                                "transparent or outside the viewBox)");
            }
            const SvgCore::PixelBox& box = piece.m_Sprite.m_Box;
            // With the default limit of 48, a 120 x 40 piece is refused for its side of 40, and a
            // 48 x 48 piece passes.
            if (std::min(box.m_Width, box.m_Height) < options.m_MinPieceSidePixels) {
                tooSmall += (tooSmall.empty() ? "" : "\n") + drawing.FileName() + ": piece " +
                            std::to_string(piece.m_Number) + " " + pieceSource.m_Description + " in part \"" +
                            part.m_Id + "\" is " + std::to_string(box.m_Width) + " x " +
                            std::to_string(box.m_Height) + " pixels; a piece must be at least " +
                            std::to_string(options.m_MinPieceSidePixels) +
                            " pixels on its short side to be held with a finger";
            }
            part.m_Pieces.push_back(piece.m_Number);
            level.m_Pieces.push_back(std::move(piece));
        }
        // Pointers are taken only after the part's last piece is stored, because push_back may
        // move the vector's storage and leave earlier pointers dangling.
        for (int number : part.m_Pieces) {
            sprites.push_back(&level.m_Pieces[static_cast<std::size_t>(number)].m_Sprite);
        }
        part.m_Outline = BuildOutline(sprites, options.m_Outline);
    }
    if (!tooSmall.empty()) {
        throw BakeError(tooSmall);
    }
    if (drawing.HasBackground()) {
        Sprite background = renderer.RenderElement("background");
        // An empty background adds a warning and leaves m_Background unset, so the bake still
        // succeeds.
        if (background.m_Box.Empty()) {
            level.m_Warnings.push_back(drawing.FileName() + ": the background paints nothing; none is written");
        } else {
            level.m_Background = std::move(background);
        }
    }
    level.m_Colours = ColoursUsed(drawing.Text());
    level.m_Finished = renderer.RenderBoard();
    level.m_LineDrawing = renderer.RenderLineDrawing(options.m_Line);
    return level;
}
} // namespace

const BakedPiece* SmallestPiece(const BakedLevel& level)
{
    const BakedPiece* smallest = nullptr;
    auto shortSide = [](const BakedPiece& piece) {
        return std::min(piece.m_Sprite.m_Box.m_Width, piece.m_Sprite.m_Box.m_Height);
    };
    for (const BakedPiece& piece : level.m_Pieces) {
        // The strict comparison keeps the earlier piece when two short sides are equal.
        if (smallest == nullptr || shortSide(piece) < shortSide(*smallest)) {
            smallest = &piece;
        }
    }
    return smallest;
}

BakedLevel BakeLevel(const std::filesystem::path& drawing, const BakeOptions& options)
{
    const int number = LevelNumber(drawing, options);
    return BakeDrawing(Drawing::Read(drawing, options.m_MaxPieces), number, options);
}

BakedLevel BakeLevelText(std::string text, const std::filesystem::path& file, const BakeOptions& options)
{
    const int number = LevelNumber(file, options);
    return BakeDrawing(Drawing::Parse(std::move(text), file, options.m_MaxPieces), number, options);
}
} // namespace Bake
