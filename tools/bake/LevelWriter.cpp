/*
 * Stores a baked level on disk as PNG files and a JSON manifest, in a way that keeps half-written
 * files out of the level's folder. The manifest is built first, entirely in memory. All files then
 * go into a hidden staging folder, plus a hidden staging file for the separate copy of the line
 * drawing, and renames move both into place. Manifest and writer take file names from the same
 * helpers and constants, so a name must be changed there and not at one of its uses.
 */
#include "LevelWriter.h"

#include "BakeError.h"
#include "svgcore/TextFile.h"

#include <cmath>
#include <random>

namespace Bake
{
namespace
{
constexpr const char* BACKGROUND_FILE = "background.png";
constexpr const char* FINISHED_FILE = "finished.png";
constexpr const char* LINE_FILE = "line.png";

double Rounded(double value)
{
    // Keeps four decimals, so 1.23456 becomes 1.2346. The comparison on the next line also turns
    // negative zero into plain zero, which would otherwise be written as "-0.0".
    const double rounded = std::round(value * 10000.0) / 10000.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

std::string PieceFile(int number)
{
    return std::to_string(number) + ".png";
}

std::string OutlineFile(std::size_t part)
{
    return "outline-" + std::to_string(part) + ".png";
}

// A sprite's entry: its file, its pixel size and the centre of its box in
// board units (origin at the board's centre, y up).
nlohmann::ordered_json SpriteEntry(const BakedLevel& level, const Sprite& sprite, const std::string& file)
{
    const SvgCore::PixelBox& box = sprite.m_Box;
    const double ppu = level.m_Settings.m_PixelsPerUnit;
    // Dividing by 2.0 keeps half pixels for odd sizes. On a 1000 x 800 board at 100 pixels per
    // unit, a 50 x 100 box at left 100, top 200 has its centre at -375, -150 pixels from the
    // middle, which gives x -3.75 and y 1.5. The sign of y flips because pixel rows count
    // downwards.
    const double centreX = box.m_Left + box.m_Width / 2.0 - level.m_BoardWidthPixels / 2.0;
    const double centreY = box.m_Top + box.m_Height / 2.0 - level.m_BoardHeightPixels / 2.0;
    nlohmann::ordered_json entry;
    entry["file"] = file;
    entry["width"] = box.m_Width;
    entry["height"] = box.m_Height;
    entry["x"] = Rounded(centreX / ppu);
    entry["y"] = Rounded(-centreY / ppu);
    return entry;
}

std::string UniqueSuffix()
{
    // Two random numbers joined as digits keep the staging names of separate runs from colliding
    // in practice.
    std::random_device device;
    return std::to_string(device()) + std::to_string(device());
}

// "dir/.name<tag>": a hidden neighbour of `path` on the same file system, so
// that renaming it into place is atomic.
std::filesystem::path HiddenSibling(const std::filesystem::path& path, const std::string& tag)
{
    // For "Levels/Level 7" and the tag ".new-12" this gives "Levels/.Level 7.new-12".
    std::string name(1, '.');
    name += path.filename().string();
    name += tag;
    return path.parent_path() / name;
}

// The manifest as written to disk. Made before anything is staged, so that a
// name the JSON writer refuses (bytes that are not UTF-8) writes nothing.
std::string ManifestText(const BakedLevel& level)
{
    try {
        return LevelManifest(level).dump(1, '\t') + "\n";
    } catch (const nlohmann::json::exception& error) {
        throw BakeError(level.m_Source + ": the level manifest cannot be written (" + error.what() +
                        "); the file name and the ids in the drawing must be UTF-8");
    }
}

// Removes a failed write's files and puts the previous bake back if it had
// already been moved aside.
void Unstage(const std::filesystem::path& folder, const std::filesystem::path& staging,
             const std::filesystem::path& stagingLine, const std::filesystem::path& retired)
{
    // Errors during the clean-up are dropped, so the failure that led here is the one the caller
    // reports.
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    std::filesystem::remove(stagingLine, ignored);
    // The old folder goes back only when nothing stands at its place, which is the case when the
    // move of the staging folder failed.
    if (std::filesystem::exists(retired, ignored) && !std::filesystem::exists(folder, ignored)) {
        std::filesystem::rename(retired, folder, ignored);
    }
}
} // namespace

nlohmann::ordered_json LevelManifest(const BakedLevel& level)
{
    const double ppu = level.m_Settings.m_PixelsPerUnit;
    nlohmann::ordered_json manifest;
    manifest["format"] = MANIFEST_FORMAT;
    manifest["level"] = level.m_Level;
    manifest["source"] = level.m_Source;
    manifest["pixelsPerUnit"] = ppu;
    manifest["board"] = {{"width", Rounded(level.m_BoardWidthPixels / ppu)},
                         {"height", Rounded(level.m_BoardHeightPixels / ppu)},
                         {"widthPixels", level.m_BoardWidthPixels},
                         {"heightPixels", level.m_BoardHeightPixels}};
    manifest["dragOffset"] = level.m_Settings.m_DragOffset;
    manifest["hintDelay"] = level.m_Settings.m_HintDelaySeconds;
    // A level without a background still gets the key, with the value null.
    manifest["background"] =
        level.m_Background ? SpriteEntry(level, *level.m_Background, BACKGROUND_FILE) : nlohmann::ordered_json();
    manifest["finished"] = SpriteEntry(level, level.m_Finished, FINISHED_FILE);
    manifest["lineDrawing"] = SpriteEntry(level, level.m_LineDrawing, LINE_FILE);
    // Created explicitly as an array, so a level without parts writes [] and not null.
    nlohmann::ordered_json parts = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < level.m_Parts.size(); ++i) {
        const BakedPart& part = level.m_Parts[i];
        parts.push_back({{"id", part.m_Id},
                         {"outline", SpriteEntry(level, part.m_Outline, OutlineFile(i))},
                         {"pieces", part.m_Pieces}});
    }
    manifest["parts"] = std::move(parts);
    nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
    for (const BakedPiece& piece : level.m_Pieces) {
        nlohmann::ordered_json entry;
        entry["number"] = piece.m_Number;
        entry["part"] = piece.m_Part;
        entry["id"] = piece.m_Id;
        // Adds the sprite's file, size and centre to the same object, after the number, part and
        // id, since ordered_json keeps insertion order.
        entry.update(SpriteEntry(level, piece.m_Sprite, PieceFile(piece.m_Number)));
        pieces.push_back(std::move(entry));
    }
    manifest["pieces"] = std::move(pieces);
    return manifest;
}

std::filesystem::path LevelFolder(const std::filesystem::path& outRoot, int number)
{
    return outRoot / "Levels" / ("Level " + std::to_string(number));
}

std::filesystem::path LineDrawingFile(const std::filesystem::path& outRoot, int number)
{
    return outRoot / "Lines" / ("Line " + std::to_string(number) + ".png");
}

void WriteLevel(const BakedLevel& level, const std::filesystem::path& outRoot)
{
    namespace fs = std::filesystem;
    const fs::path folder = LevelFolder(outRoot, level.m_Level);
    const fs::path lineFile = LineDrawingFile(outRoot, level.m_Level);
    const std::string suffix = UniqueSuffix();
    // One suffix serves all three hidden names, so leftovers of a single run can be matched to
    // each other.
    const fs::path staging = HiddenSibling(folder, ".new-" + suffix);
    const fs::path stagingLine = HiddenSibling(lineFile, ".new-" + suffix);
    const fs::path retired = HiddenSibling(folder, ".old-" + suffix);
    // This stands outside the try block because nothing is on disk yet and there is nothing to
    // undo when it throws.
    const std::string manifest = ManifestText(level);
    try {
        // Also creates the "Levels" folder above it, which the final rename needs.
        fs::create_directories(staging);
        fs::create_directories(lineFile.parent_path());
        for (const BakedPiece& piece : level.m_Pieces) {
            piece.m_Sprite.m_Image.WritePng(staging / PieceFile(piece.m_Number));
        }
        for (std::size_t i = 0; i < level.m_Parts.size(); ++i) {
            level.m_Parts[i].m_Outline.m_Image.WritePng(staging / OutlineFile(i));
        }
        if (level.m_Background) {
            level.m_Background->m_Image.WritePng(staging / BACKGROUND_FILE);
        }
        level.m_Finished.m_Image.WritePng(staging / FINISHED_FILE);
        level.m_LineDrawing.m_Image.WritePng(staging / LINE_FILE);
        level.m_LineDrawing.m_Image.WritePng(stagingLine);
        SvgCore::WriteTextFile(staging / MANIFEST_NAME, manifest);

        // A folder cannot be renamed onto one that has files in it, so the previous bake steps
        // aside first and is deleted only after both new items are in place.
        if (fs::exists(folder)) {
            fs::rename(folder, retired);
        }
        fs::rename(staging, folder);
        fs::rename(stagingLine, lineFile);
        // Does nothing on a first bake, when no folder was retired.
        fs::remove_all(retired);
    } catch (const fs::filesystem_error& error) {
        Unstage(folder, staging, stagingLine, retired);
        throw BakeError("cannot write level " + std::to_string(level.m_Level) + " under " + outRoot.string() + ": " +
                        error.what());
    } catch (const BakeError&) {
        // A BakeError already carries its own message, so it passes on unchanged after the
        // clean-up.
        Unstage(folder, staging, stagingLine, retired);
        throw;
    }
}
} // namespace Bake
