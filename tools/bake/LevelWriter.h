#pragma once

#include "LevelBaker.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Bake
{
/// Version of the manifest layout; a loader refuses versions it does not know.
constexpr int MANIFEST_FORMAT = 1;
/// Name of the manifest inside a level's folder.
constexpr const char* MANIFEST_NAME = "level.json";

/// The level's manifest: everything a loader needs to build the level from
/// the files beside it.
nlohmann::ordered_json LevelManifest(const BakedLevel& level);

/// Folder of level `number` under the output root: "Levels/Level N".
std::filesystem::path LevelFolder(const std::filesystem::path& outRoot, int number);
/// File of level `number`'s line drawing under the output root: "Lines/Line N.png".
std::filesystem::path LineDrawingFile(const std::filesystem::path& outRoot, int number);

/// Writes the level's sprites and manifest into its folder under `outRoot`
/// and its line drawing into "Lines". Files are written beside the target
/// and moved into place at the end, so a failed write leaves the previous
/// bake as it was. Throws BakeError on a file system failure.
void WriteLevel(const BakedLevel& level, const std::filesystem::path& outRoot);
} // namespace Bake
