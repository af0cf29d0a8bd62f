/*
 * Serves level resources by turning a manifest and its pictures into a template. The registered
 * provider takes the number from the path, reads the manifest and passes it to MakeLevelTemplate,
 * which loads the sprites up front. The template's factory then runs BuildLevel on that shared
 * data for each instance, without going back to the files. A failure at any stage before that
 * yields no template, so BuildLevel can rely on having every sprite the manifest names.
 */
#include "content/LevelLoader.h"

#include <charconv>

#include "content/PieceTemplate.h"
#include "gameplay/HintController.h"
#include "gameplay/LevelController.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteLoader.h"

namespace Content {

namespace {

using namespace Engine;

/// The touch area reaches well past the board, so that pressing an entry of
/// the item list under it also meets it.
constexpr float TOUCH_AREA_MARGIN = 3;
constexpr float TOUCH_AREA_DEPTH = 0.1f;
constexpr float TOUCH_AREA_Z = 0.5f;
inline constexpr const char* DISSOLVE = "_FullAlphaDissolveFade";

// Cuts only the last extension: "3.png" becomes "3" and "a.b.png" becomes "a.b". A name without a
// dot is returned whole.
std::string WithoutExtension(const std::string& file)
{
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// What the template's instances share. The outlines run parallel to the manifest's parts and the
// piece sprites to its pieces; BuildLevel indexes them without checks, so both must be filled
// completely and in manifest order.
struct LoadedLevel {
    LevelManifest manifest;
    /// Null when the level has no background.
    std::shared_ptr<Sprite> background;
    std::shared_ptr<Sprite> finished;
    std::vector<std::shared_ptr<Sprite>> outlines;
    std::vector<std::shared_ptr<Sprite>> pieces;
    std::shared_ptr<const Template> pieceTemplate;
};

SpriteRenderer& AddRenderer(Object& object, std::shared_ptr<Sprite> sprite, int sortingOrder)
{
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetSortingOrder(sortingOrder);
    return renderer;
}

// Builds a fresh tree on each call and reads the shared data without changing it. The controller
// on the root receives plain pointers to components and objects further down, which stay valid
// only while those children exist.
std::unique_ptr<Object> BuildLevel(const LoadedLevel& level)
{
    const LevelManifest& manifest = level.manifest;
    auto root = std::make_unique<Object>("Level " + std::to_string(manifest.level));
    auto& board = root->AddComponent<LevelController>();
    board.m_LstSprites = level.pieces;
    board.m_PieceTemplate = level.pieceTemplate;
    board.m_OffSet = manifest.dragOffset;
    board.m_TimeDelay = manifest.hintDelaySeconds;

    auto touchArea = std::make_unique<Object>("Touch Area");
    touchArea->GetTransform().SetLocalPosition({0, 0, TOUCH_AREA_Z});
    auto& collider = touchArea->AddComponent<BoxCollider>();
    // The margin multiplies the whole size: a board 6 units wide gets an area 18 wide, which
    // reaches 6 units beyond each side edge.
    collider.m_Size = {manifest.boardSize.x * TOUCH_AREA_MARGIN, manifest.boardSize.y * TOUCH_AREA_MARGIN, TOUCH_AREA_DEPTH};
    root->AddChild(std::move(touchArea));

    if (manifest.background) {
        auto background = std::make_unique<Object>("Background");
        background->GetTransform().SetLocalPosition(manifest.background->place);
        auto& backgroundRenderer = AddRenderer(*background, level.background, BACKGROUND_SORTING_ORDER);
        backgroundRenderer.GetMaterial().SetFloat(DISSOLVE, 0);
        board.m_BG = &backgroundRenderer;
        root->AddChild(std::move(background));
    }

    auto finished = std::make_unique<Object>("Finished");
    finished->GetTransform().SetLocalPosition(manifest.finished.place);
    AddRenderer(*finished, level.finished, FINISHED_SORTING_ORDER);
    finished->SetActive(false);
    // The pointer has to be taken before the object is moved into the tree, because the local
    // variable is empty afterwards.
    board.m_SpriteCompleted = finished.get();
    root->AddChild(std::move(finished));

    for (size_t partIndex = 0; partIndex < manifest.parts.size(); ++partIndex) {
        const ManifestPart& part = manifest.parts[partIndex];
        auto partObject = std::make_unique<Object>(part.id);
        partObject->GetTransform().SetLocalPosition(part.outline.place);
        AddRenderer(*partObject, level.outlines[partIndex], OUTLINE_SORTING_ORDER);
        // Hints are added in the order of the manifest's parts, so a hint's index is also its
        // part's index.
        board.m_LstHints.emplace_back(&partObject->AddComponent<HintController>());
        for (int number : part.pieces) {
            const ManifestPiece& piece = manifest.pieces[static_cast<size_t>(number)];
            auto place = std::make_unique<Object>(std::to_string(number));
            // A place is a child of its part, so the part's own position is subtracted from the
            // board position. With the outline at {2, 1} and the piece at {3, -1}, the local
            // position is {1, -2}, which lands on {3, -1} again.
            place->GetTransform().SetLocalPosition(piece.sprite.place - part.outline.place);
            // The piece number is also the drawing order. With at most 200 pieces the highest is
            // 199, which stays under the dragged piece's 201.
            auto& renderer = AddRenderer(*place, level.pieces[static_cast<size_t>(number)], PLACE_SORTING_ORDER + number);
            renderer.SetColor(renderer.GetColor().WithAlpha(0));
            partObject->AddChild(std::move(place));
        }
        root->AddChild(std::move(partObject));
    }
    return root;
}

// The path must begin with the level prefix, since that many characters are cut off unchecked. The
// rest has to be a whole number from 1 up: "12" gives 12, while "0", "12b", "3/x" and an empty
// rest give none. A number too large for an int is refused as well.
std::optional<int> LevelNumber(std::string_view path)
{
    const std::string_view digits = path.substr(std::string_view(LEVEL_PATH_PREFIX).size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<Template> MakeLevelTemplate(Runtime& runtime, const LevelManifest& manifest, std::string_view folderPath)
{
    if (manifest.pieces.size() > static_cast<size_t>(MAX_LEVEL_PIECES)) {
        Log::ErrorFormat("level {} has {} pieces, more than the {} a level may have; it cannot be played", manifest.level,
                         manifest.pieces.size(), MAX_LEVEL_PIECES);
        return std::nullopt;
    }
    SpriteLoader& sprites = SpriteLoader::Of(runtime);
    bool complete = true;
    // Remembers a failure but carries on, so every picture is tried before the level is refused.
    // The flag never returns to true once a sprite is null.
    const auto load = [&](const ManifestSprite& entry) {
        auto sprite = sprites.LoadSprite(std::string(folderPath) + "/" + WithoutExtension(entry.file), manifest.pixelsPerUnit);
        complete = complete && sprite != nullptr;
        return sprite;
    };
    // Shared ownership lets the template's factory keep the sprites alive after this function
    // returns, and lets all instances use the same ones.
    auto level = std::make_shared<LoadedLevel>();
    level->manifest = manifest;
    level->pieceTemplate = MakePieceTemplate();
    if (manifest.background)
        level->background = load(*manifest.background);
    level->finished = load(manifest.finished);
    for (const ManifestPart& part : manifest.parts)
        level->outlines.push_back(load(part.outline));
    for (const ManifestPiece& piece : manifest.pieces)
        level->pieces.push_back(load(piece.sprite));
    if (!complete) {
        Log::ErrorFormat("level {} is missing pictures in {}; it cannot be played", manifest.level, folderPath);
        return std::nullopt;
    }
    return Template("Level " + std::to_string(manifest.level), [level] { return BuildLevel(*level); });
}

void RegisterLevelTemplates(Runtime& runtime)
{
    // The provider keeps a reference to the runtime, so the runtime must outlive it.
    runtime.GetResources().AddTemplateProvider(LEVEL_PATH_PREFIX, [&runtime](std::string_view path) -> std::optional<Template> {
        const std::optional<int> number = LevelNumber(path);
        // A path that is not a level number is declined without a log line; the failures below
        // each leave one.
        if (!number)
            return std::nullopt;
        const auto manifestFile = runtime.GetResources().FindFile(std::string(path) + "/" + LevelManifest::FILE_NAME, {""});
        if (!manifestFile) {
            Log::ErrorFormat("level {} not found: no {}/{} under {}", *number, path, LevelManifest::FILE_NAME,
                             runtime.GetResources().AssetRoot().string());
            return std::nullopt;
        }
        std::string error;
        const std::optional<LevelManifest> manifest = ReadLevelManifest(*manifestFile, error);
        if (!manifest) {
            Log::ErrorFormat("level {} cannot be read: {}", *number, error);
            return std::nullopt;
        }
        LevelManifest served = *manifest;
        // The requested number wins over the one in the file, so the object's name and the log
        // lines match the path. A manifest in "Level 3" that says 7 is served as 3.
        if (served.level != *number) {
            Log::InfoFormat("level file {} says it is level {}; it is served as level {}", manifestFile->string(), served.level, *number);
            served.level = *number;
        }
        return MakeLevelTemplate(runtime, served, path);
    });
}

} // namespace Content
