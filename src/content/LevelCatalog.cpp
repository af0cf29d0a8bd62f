/*
 * Decides once per runtime which baked levels have to be left out of the library. The first call
 * to Of counts the level folders and runs ProblemOf on each, and later calls return the stored
 * result. ProblemOf reads from disk on every call and neither uses nor changes that result.
 */
#include "content/LevelCatalog.h"

#include <filesystem>

#include "content/LevelLoader.h"
#include "content/LevelManifest.h"
#include "content/LibraryScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Content {

LevelCatalog& LevelCatalog::Of(Engine::Runtime& runtime)
{
    LevelCatalog& catalog = runtime.Service<LevelCatalog>();
    if (!catalog.m_Checked)
        catalog.Check(runtime);
    return catalog;
}

std::string LevelCatalog::ProblemOf(Engine::Runtime& runtime, int level)
{
    const std::filesystem::path folder = runtime.GetResources().AssetRoot() / "Levels" / ("Level " + std::to_string(level));
    std::string error;
    const std::optional<LevelManifest> manifest = ReadLevelManifest(folder / LevelManifest::FILE_NAME, error);
    if (!manifest)
        return error;
    if (manifest->pieces.size() > static_cast<size_t>(MAX_LEVEL_PIECES))
        return "it has " + std::to_string(manifest->pieces.size()) + " pieces, more than the " + std::to_string(MAX_LEVEL_PIECES) + " a level may have";
    // These pointers refer into the manifest above, which must stay alive and unchanged until the
    // loop over them ends.
    std::vector<const ManifestSprite*> pictures{&manifest->finished};
    if (manifest->background)
        pictures.push_back(&*manifest->background);
    for (const ManifestPart& part : manifest->parts)
        pictures.push_back(&part.outline);
    for (const ManifestPiece& piece : manifest->pieces)
        pictures.push_back(&piece.sprite);
    for (const ManifestSprite* picture : pictures) {
        // With an error code, a failing file query counts as a missing file instead of throwing.
        std::error_code missing;
        if (!std::filesystem::is_regular_file(folder / picture->file, missing))
            return "its manifest names " + picture->file + ", which is not in " + folder.string();
    }
    return {};
}

void LevelCatalog::Check(Engine::Runtime& runtime)
{
    // The flag marks the work as done, not the count, so a runtime without levels is not checked
    // again.
    m_Checked = true;
    m_Count = CountBakedLevels(runtime.GetResources());
    // Counting up keeps the list in ascending order. Left out levels still count: with five
    // folders and a damaged third, the count is 5 and the list holds 3.
    for (int level = 1; level <= m_Count; ++level)
        if (const std::string problem = ProblemOf(runtime, level); !problem.empty()) {
            m_LeftOut.push_back(level);
            Engine::Log::ErrorFormat("level {} is left out of the library: {}", level, problem);
        }
}

} // namespace Content
