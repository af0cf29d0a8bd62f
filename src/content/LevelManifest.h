#pragma once
/// The baked form of a level, as the baker writes it into
/// "<asset root>/Levels/Level N/level.json": sprites with their places in board
/// units (y up, origin at the board's centre), parts in playing order, and the
/// level's settings.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Content {

/// One picture of the level: a file beside the manifest, its size in pixels
/// and the centre of its place in board units.
struct ManifestSprite {
    /// A plain file name inside the level's folder ("3.png").
    std::string file;
    /// Size of the picture in pixels.
    int width = 0;
    int height = 0;
    /// Centre of the picture's place on the board, in board units.
    Engine::Vec2 place;
};

/// One part of the picture, in playing order.
struct ManifestPart {
    /// The part's id in the drawing ("part-roof").
    std::string id;
    /// The faint outline shown while the part is being played.
    ManifestSprite outline;
    /// Numbers of the part's pieces, in drawing order.
    std::vector<int> pieces;
};

/// One piece: its picture and its place.
struct ManifestPiece {
    /// Index into the level's pieces; also the name of its sprite and place.
    int number = 0;
    /// Index of the part it belongs to.
    int part = 0;
    /// The piece's id in the drawing; empty when it has none.
    std::string id;
    /// The piece's picture, whose centre is its place.
    ManifestSprite sprite;
};

/// Everything a level is made of.
struct LevelManifest {
    /// The only format this reader knows.
    static constexpr int FORMAT = 1;
    /// Name of the manifest inside a level's folder.
    static constexpr const char* FILE_NAME = "level.json";

    /// The level number the baker wrote.
    int level = 0;
    /// Pixels of the pictures in one board unit.
    float pixelsPerUnit = 100;
    /// Size of the board in board units.
    Engine::Vec2 boardSize;
    /// Added to the pointer's hit point while a piece is dragged.
    Engine::Vec3 dragOffset;
    /// Idle time before the automatic hint.
    float hintDelaySeconds = 5;
    /// The board's background; none when the drawing has none (the baker
    /// writes it as null).
    std::optional<ManifestSprite> background;
    /// The finished picture, board-sized.
    ManifestSprite finished;
    /// The line drawing shown in the library, board-sized.
    ManifestSprite lineDrawing;
    /// The parts in playing order.
    std::vector<ManifestPart> parts;
    /// Indexed by piece number.
    std::vector<ManifestPiece> pieces;
};

/// Reads and checks a manifest: every piece numbered 0..n-1 once, in exactly
/// one part, every file a plain name inside the level's folder, every number
/// within a float's range. A null "background" means the level has none. Returns none with
/// the reason in `error` for a missing, damaged or inconsistent file (text
/// nested deeper than the JSON reader's limit included).
std::optional<LevelManifest> ReadLevelManifest(const std::filesystem::path& file, std::string& error);

} // namespace Content
