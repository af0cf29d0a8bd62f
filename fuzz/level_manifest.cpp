// A level's manifest, read as the game reads "Levels/Level 1/level.json".
// A manifest that the reader accepts (with at most MAX_LOADED_SPRITES
// pictures) then gets a one-pixel picture for every file it names and is
// loaded as the level template and copied, as the game screen does, with no
// game screen around it: the board's parts and places must match the
// manifest, and a frame must run.

#include <set>
#include <string>

#include "FuzzSupport.h"
#include "content/LevelLoader.h"
#include "content/LevelManifest.h"
#include "gameplay/HintController.h"
#include "gameplay/LevelController.h"
#include "platform/backend/RecordingRenderDevice.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace {

/// Manifests with more pictures than this are only read: writing a picture
/// for each would slow the fuzzer for no new paths of the loader.
constexpr std::size_t MAX_LOADED_SPRITES = 64;

/// A 1 x 1 RGBA PNG.
constexpr unsigned char ONE_PIXEL_PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
    0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

/// Every picture file a manifest names.
std::set<std::string> PictureFiles(const Content::LevelManifest& manifest)
{
    std::set<std::string> files{manifest.finished.file, manifest.lineDrawing.file};
    if (manifest.background)
        files.insert(manifest.background->file);
    for (const Content::ManifestPart& part : manifest.parts)
        files.insert(part.outline.file);
    for (const Content::ManifestPiece& piece : manifest.pieces)
        files.insert(piece.sprite.file);
    return files;
}

/// Writes a picture where the loader looks for `file`: its name without the
/// extension, as a PNG. False when no file can have that name (a NUL in it,
/// which the file system would cut the name at).
bool WritePicture(const std::filesystem::path& folder, const std::string& file)
{
    if (file.find('\0') != std::string::npos)
        return false;
    const std::string stem = file.substr(0, file.rfind('.'));
    return Fuzz::WriteFile(folder / (stem + ".png"), Fuzz::AsText(ONE_PIXEL_PNG, sizeof ONE_PIXEL_PNG));
}

/// Loads "Levels/Level 1" through the runtime's resources and checks its copy.
void LoadAndCheck(const std::filesystem::path& assets, const Content::LevelManifest& manifest)
{
    Engine::RuntimeOptions options;
    options.assetRoot = assets;
    Engine::Runtime runtime(options);
    runtime.SetRenderDevice(std::make_unique<Engine::RecordingRenderDevice>());
    Content::RegisterLevelTemplates(runtime);
    const auto levelTemplate = runtime.GetResources().LoadTemplate(std::string(Content::LEVEL_PATH_PREFIX) + "1");
    Fuzz::Check(levelTemplate != nullptr, "a manifest that reads, with all its pictures, loads");

    Engine::Object& level = runtime.Instantiate(*levelTemplate);
    const auto* board = level.GetComponent<LevelController>();
    Fuzz::Check(board != nullptr, "the level's root carries its board");
    Fuzz::Check(board->m_LstSprites.size() == manifest.pieces.size(), "one sprite per piece");
    Fuzz::Check(board->m_LstHints.size() == manifest.parts.size(), "one part object per part");
    for (std::size_t part = 0; part < manifest.parts.size(); ++part) {
        const HintController* hint = board->m_LstHints[part].Get();
        Fuzz::Check(hint && hint->GetObject().ChildCount() == static_cast<int>(manifest.parts[part].pieces.size()),
                    "one place per piece of the part");
    }
    Fuzz::Check(static_cast<bool>(board->m_BG) == manifest.background.has_value(), "a background object exactly when the level has one");
    runtime.Step();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::Log::SetConsoleEnabled(false);
    static const Fuzz::ScratchFolder folder("level_manifest");
    folder.Empty();
    const std::filesystem::path levelFolder = folder.Path() / "Levels" / "Level 1";
    std::filesystem::create_directories(levelFolder);
    const std::filesystem::path file = levelFolder / Content::LevelManifest::FILE_NAME;
    Fuzz::Check(Fuzz::WriteFile(file, Fuzz::AsText(data, size)), "the input is written as the manifest");

    std::string error;
    const std::optional<Content::LevelManifest> manifest = Content::ReadLevelManifest(file, error);
    Fuzz::Check(manifest.has_value() == error.empty(), "a manifest is either read or refused with a reason");
    if (!manifest)
        return 0;
    const std::set<std::string> pictures = PictureFiles(*manifest);
    if (pictures.size() > MAX_LOADED_SPRITES)
        return 0;
    for (const std::string& picture : pictures)
        if (!WritePicture(levelFolder, picture))
            return 0;
    LoadAndCheck(folder.Path(), *manifest);
    return 0;
}
