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
    std::string file;
    int width = 0;
    int height = 0;
    Engine::Vec2 place;
};

struct ManifestPart {
    std::string id;
    ManifestSprite outline;
    std::vector<int> pieces;
};

struct ManifestPiece {
    int number = 0;
    int part = 0;
    std::string id;
    ManifestSprite sprite;
};

struct LevelManifest {
    static constexpr int FORMAT = 1;
    static constexpr const char* FILE_NAME = "level.json";

    int level = 0;
    float pixelsPerUnit = 100;
    Engine::Vec2 boardSize;
    Engine::Vec3 dragOffset;
    float hintDelaySeconds = 5;
    ManifestSprite background;
    ManifestSprite finished;
    ManifestSprite lineDrawing;
    std::vector<ManifestPart> parts;
    /// Indexed by piece number.
    std::vector<ManifestPiece> pieces;
};

/// Reads and checks a manifest: every piece numbered 0..n-1 once, in exactly
/// one part, every file a plain name inside the level's folder. Returns none
/// with the reason in `error` for a missing, damaged or inconsistent file.
std::optional<LevelManifest> ReadLevelManifest(const std::filesystem::path& file, std::string& error);

} // namespace Content
