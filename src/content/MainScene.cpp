#include "content/MainScene.h"

#include <string>

#include "audio/AudioManager.h"
#include "content/LevelManifest.h"
#include "content/ScreenKit.h"
#include "content/TumbleIn.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteLoader.h"
#include "platform/ui/Image.h"
#include "screens/MainController.h"
#include "services/FacebookManager.h"
#include "services/MaxManager.h"

namespace Content {

namespace {

using namespace Kit;

/// The picture behind the title, as wide as this on the reference canvas.
constexpr float PICTURE_WIDTH = 440;
constexpr Engine::Vec2 PICTURE_CENTRE{0, 40};
constexpr Engine::Vec2 LOGO_SIZE{608, 156};
constexpr Engine::Vec2 LOGO_CENTRE{0, 40};
/// Pieces start falling one after another, this far apart.
constexpr float PIECE_STAGGER_SECONDS = 0.03f;
/// The last pieces of the picture, which fall into place while the rest stands.
constexpr int TUMBLING_PIECES = 3;

void AddAudioManager(Engine::Scene& scene)
{
    Engine::Object& root = scene.CreateRoot(AUDIO_MANAGER_NAME);
    auto source = [&root](const char* name) -> Engine::AudioSource& {
        return root.AddChild(std::make_unique<Engine::Object>(name)).AddComponent<Engine::AudioSource>();
    };
    Engine::AudioSource& music = source("Bgm");
    music.SetLoop(true);
    Engine::AudioSource& effects = source("Sfx");
    Engine::AudioSource& voice = source("Voice");
    AudioManager& manager = root.AddComponent<AudioManager>();
    manager.m_BgmSource = &music;
    manager.m_SfxSource = &effects;
    manager.m_VoiceSource = &voice;
}

/// The first level's picture PICTURE_WIDTH wide, built of its pieces, the
/// last TUMBLING_PIECES of them falling into their places; nothing when the
/// level cannot be read.
void AddTumblingPieces(Engine::Object& canvas)
{
    Engine::Runtime& runtime = Engine::Runtime::Current();
    if (!runtime.GetRenderDevice())
        return;
    const std::string folder = "Levels/Level " + std::to_string(START_UP_LEVEL);
    std::string error;
    const std::optional<LevelManifest> manifest =
        ReadLevelManifest(runtime.GetResources().AssetRoot() / folder / LevelManifest::FILE_NAME, error);
    if (!manifest) {
        Engine::Log::ErrorFormat("the start-up screen shows no pieces: {}", error);
        return;
    }
    const float boardPixels = manifest->boardSize.x * manifest->pixelsPerUnit;
    if (boardPixels <= 0)
        return;
    // Canvas units per picture pixel, and per board unit.
    const float scale = PICTURE_WIDTH / boardPixels;
    const float unit = scale * manifest->pixelsPerUnit;
    Engine::Object& picture = AddUi(canvas, "Picture", Centred(PICTURE_CENTRE, {PICTURE_WIDTH, manifest->boardSize.y * unit}));
    const int firstTumbling = static_cast<int>(manifest->pieces.size()) - TUMBLING_PIECES;
    int order = 0;
    for (const ManifestPiece& piece : manifest->pieces) {
        const ManifestSprite& sprite = piece.sprite;
        std::string file = sprite.file.substr(0, sprite.file.rfind('.'));
        std::shared_ptr<Engine::Sprite> image = Engine::SpriteLoader::Of(runtime).LoadSprite(folder + "/" + file);
        if (!image)
            continue;
        Engine::Object& object = AddUi(picture, std::to_string(piece.number),
                                       Centred({sprite.place.x * unit, sprite.place.y * unit},
                                               {static_cast<float>(sprite.width) * scale, static_cast<float>(sprite.height) * scale}));
        auto& shown = object.AddComponent<Engine::Image>();
        shown.SetSprite(std::move(image));
        shown.m_RaycastTarget = false;
        if (order >= firstTumbling) {
            auto& tumble = object.AddComponent<TumbleIn>();
            // Alternate sides, so that the pieces seem thrown in from either hand.
            const int thrown = order - firstTumbling;
            const float side = thrown % 2 == 0 ? -1.0f : 1.0f;
            tumble.m_FromOffset = {side * 50.0f, 180.0f + 30.0f * static_cast<float>(thrown)};
            tumble.m_FromDegrees = side * 30.0f;
            tumble.m_DelaySeconds = PIECE_STAGGER_SECONDS * static_cast<float>(thrown);
        }
        ++order;
    }
}

/// Draws the title and the tumbling pieces from the second frame on: the
/// window shows its first frame (the paper) at once, and the pictures are
/// decoded while the start-up work waits for its frame.
class StartUpArt : public Engine::Component {
public:
    void Start() override { StartRoutine(coShow()); }

private:
    Engine::Routine coShow()
    {
        co_await Engine::WaitFrames{1};
        Engine::Object& canvas = GetObject();
        AddTumblingPieces(canvas);
        AddArt(AddUi(canvas, "Logo", Centred(LOGO_CENTRE, LOGO_SIZE)), "logo", Palette::CLEAR);
    }
};

void BuildMain(Engine::Scene& scene)
{
    auto root = std::make_unique<Engine::Object>(MainController::MAIN_SCENE_NAME);
    root->AddComponent<MainController>();
    Engine::Object& canvas = AddScreenCanvas(*root);
    AddPaper(canvas);
    canvas.AddComponent<StartUpArt>();
    scene.AddRoot(std::move(root));

    scene.CreateRoot(MAX_MANAGER_NAME).AddComponent<MaxManager>();
    scene.CreateRoot(FACEBOOK_MANAGER_NAME).AddComponent<FacebookManager>();
    AddAudioManager(scene);
}

} // namespace

void RegisterMainScene(Engine::Runtime& runtime)
{
    runtime.Scenes().RegisterScene(MainController::MAIN_SCENE_NAME, &BuildMain);
}

} // namespace Content
