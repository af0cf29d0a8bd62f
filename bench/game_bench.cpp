// The game screen's frame and a level's opening, through SDL's software
// renderer on an offscreen 720 x 1280 picture.
//
// GameFrame: one Runtime::Step() of the game screen in the middle of a level
// (the parts before the current one restored in place, the rest of the pieces
// in the list, a piece held over the board): level 30 (60 pieces) and a
// synthetic level of 200 pieces; drawn whole (the compositor told its picture
// is lost), or with the held piece dragged a few pixels a frame, which the
// compositor draws in the regions it left and reached. SdlReplay: the very draw calls of that frame
// issued again to the same SDL device, which turns each into SDL2 calls: the
// bare drawing of the same sprites, without the runtime's work. Both run in one
// program on one machine, so their ratio is what the runtime costs.
//
// OpenLevel: the board's template loaded from its files (manifest and
// pictures), copied into the game screen, and its first frame drawn.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "data/User.h"
#include "gameplay/GameController.h"
#include "gameplay/HintController.h"
#include "gameplay/LevelController.h"
#include "gameplay/GameWorld.h"
#include "platform/backend/SdlRenderDevice.h"
#include "platform/engine/Compositor.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/SpriteLoader.h"

namespace {

using GameTesting::GameWorld;

constexpr int SHIPPED_LEVEL = 30;
constexpr int SYNTHETIC_LEVEL = 200;
constexpr int SYNTHETIC_COLUMNS = 10;
constexpr int SYNTHETIC_ROWS = 20;
constexpr int SYNTHETIC_PARTS = 5;
constexpr int BOARD_WIDTH = 680;
constexpr int BOARD_HEIGHT = 760;

/// Writes a picture of one colour with an ink edge, as a PNG.
void WritePicture(const std::filesystem::path& file, int width, int height, Uint32 fill)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0x3d, 0x35, 0x53, 0xff));
    const SDL_Rect inside{3, 3, width - 6, height - 6};
    SDL_FillRect(surface, &inside, fill | 0xff000000u);
    IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
}

nlohmann::json Entry(const std::string& file, int width, int height, float x, float y)
{
    return {{"file", file}, {"width", width}, {"height", height}, {"x", x}, {"y", y}};
}

/// An asset folder with the build's interface art and sounds, level 30, and a
/// level of 200 pieces on a 10 x 20 grid in 5 parts.
class BenchAssets {
public:
    BenchAssets()
    {
        const std::filesystem::path build(PIECEWISE_BUILD_ASSET_DIR);
        std::filesystem::create_directories(m_Folder.Path() / "Levels");
        std::filesystem::create_directory_symlink(build / "UI", m_Folder.Path() / "UI");
        std::filesystem::create_directory_symlink(build / "Sounds", m_Folder.Path() / "Sounds");
        const std::string shipped = "Level " + std::to_string(SHIPPED_LEVEL);
        std::filesystem::create_directory_symlink(build / "Levels" / shipped, m_Folder.Path() / "Levels" / shipped);
        WriteSyntheticLevel(m_Folder.Path() / "Levels" / ("Level " + std::to_string(SYNTHETIC_LEVEL)));
    }
    const std::filesystem::path& Path() const { return m_Folder.Path(); }

private:
    static void WriteSyntheticLevel(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        WritePicture(folder / "background.png", BOARD_WIDTH, BOARD_HEIGHT, 0xe6f7fc);
        WritePicture(folder / "finished.png", BOARD_WIDTH, BOARD_HEIGHT, 0xffd166);
        WritePicture(folder / "line.png", BOARD_WIDTH, BOARD_HEIGHT, 0xffffff);
        const int width = BOARD_WIDTH / SYNTHETIC_COLUMNS;
        const int height = BOARD_HEIGHT / SYNTHETIC_ROWS;
        nlohmann::json manifest = {{"format", 1},
                                   {"level", SYNTHETIC_LEVEL},
                                   {"pixelsPerUnit", 100.0},
                                   {"board", {{"width", BOARD_WIDTH / 100.0}, {"height", BOARD_HEIGHT / 100.0}}},
                                   {"dragOffset", {0.0, 0.5, 0.0}},
                                   {"hintDelay", 5.0},
                                   {"background", Entry("background.png", BOARD_WIDTH, BOARD_HEIGHT, 0, 0)},
                                   {"finished", Entry("finished.png", BOARD_WIDTH, BOARD_HEIGHT, 0, 0)},
                                   {"lineDrawing", Entry("line.png", BOARD_WIDTH, BOARD_HEIGHT, 0, 0)},
                                   {"parts", nlohmann::json::array()},
                                   {"pieces", nlohmann::json::array()}};
        const int perPart = SYNTHETIC_COLUMNS * SYNTHETIC_ROWS / SYNTHETIC_PARTS;
        for (int part = 0; part < SYNTHETIC_PARTS; ++part) {
            const std::string outline = "outline-" + std::to_string(part) + ".png";
            WritePicture(folder / outline, BOARD_WIDTH, BOARD_HEIGHT, 0xfff4dc);
            manifest["parts"].push_back({{"id", "part-" + std::to_string(part)}, {"outline", Entry(outline, BOARD_WIDTH, BOARD_HEIGHT, 0, 0)},
                                         {"pieces", nlohmann::json::array()}});
        }
        for (int number = 0; number < SYNTHETIC_COLUMNS * SYNTHETIC_ROWS; ++number) {
            const int column = number % SYNTHETIC_COLUMNS;
            const int row = number / SYNTHETIC_COLUMNS;
            const std::string file = std::to_string(number) + ".png";
            WritePicture(folder / file, width, height, 0x5b8def + static_cast<Uint32>(number * 0x030507));
            const float x = ((column + 0.5f) * width - BOARD_WIDTH / 2.0f) / 100;
            const float y = (BOARD_HEIGHT / 2.0f - (row + 0.5f) * height) / 100;
            nlohmann::json piece = Entry(file, width, height, x, y);
            piece["number"] = number;
            piece["part"] = number / perPart;
            piece["id"] = "piece-" + std::to_string(number);
            manifest["pieces"].push_back(piece);
            manifest["parts"][static_cast<size_t>(number / perPart)]["pieces"].push_back(number);
        }
        std::ofstream(folder / "level.json") << manifest.dump(1, '\t');
    }

    Testing::TempFolder m_Folder;
};

BenchAssets& Assets()
{
    static BenchAssets assets;
    return assets;
}

/// A render device that keeps the calls of one frame and hands everything
/// else to the real device, whose textures the calls name.
class FrameRecorder final : public Engine::RenderDevice {
public:
    struct Call {
        enum class Kind { Clear, Draw, Clip } kind;
        Engine::DrawQuad quad;
        Engine::Color color;
        std::optional<Engine::Rect> clip;
    };

    explicit FrameRecorder(Engine::RenderDevice& device) : m_Device(device) {}
    const std::vector<Call>& Calls() const { return m_Calls; }
    /// Issues the kept calls to the real device as one frame.
    void Replay()
    {
        m_Device.BeginFrame();
        for (const Call& call : m_Calls) {
            if (call.kind == Call::Kind::Clear)
                m_Device.Clear(call.color);
            else if (call.kind == Call::Kind::Draw)
                m_Device.Draw(call.quad);
            else
                m_Device.SetClip(call.clip);
        }
        m_Device.EndFrame();
    }

    int Width() const override { return m_Device.Width(); }
    int Height() const override { return m_Device.Height(); }
    void BeginFrame() override { m_Calls.clear(); }
    void Clear(Engine::Color color) override { m_Calls.push_back({Call::Kind::Clear, {}, color, {}}); }
    void Draw(const Engine::DrawQuad& quad) override { m_Calls.push_back({Call::Kind::Draw, quad, {}, {}}); }
    void SetClip(std::optional<Engine::Rect> rect) override { m_Calls.push_back({Call::Kind::Clip, {}, {}, rect}); }
    void EndFrame() override {}
    std::shared_ptr<Engine::Texture> LoadTexture(const std::filesystem::path& file) override { return m_Device.LoadTexture(file); }
    std::shared_ptr<Engine::Texture> CreateTexture(int width, int height, const std::vector<std::uint32_t>& pixels, std::string name) override
    {
        return m_Device.CreateTexture(width, height, pixels, std::move(name));
    }
    Engine::Vec2 MeasureText(std::string_view text, const Engine::TextStyle& style) override { return m_Device.MeasureText(text, style); }
    std::shared_ptr<Engine::Texture> RenderText(std::string_view text, const Engine::TextStyle& style) override
    {
        return m_Device.RenderText(text, style);
    }
    bool SaveScreenshot(const std::filesystem::path& file) override { return m_Device.SaveScreenshot(file); }

private:
    Engine::RenderDevice& m_Device;
    std::vector<Call> m_Calls;
};

GameWorld::Options Offscreen()
{
    Engine::Log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    GameWorld::Options options;
    options.world.assetRoot = Assets().Path();
    options.drawing = GameWorld::Drawing::Offscreen;
    return options;
}

/// The game screen in the middle of a level: the first half of its parts
/// restored from a saved visit, the rest of the pieces in the list, one of
/// them held over the board. Returns where the pointer holds it.
Engine::Vec2 OpenMidLevel(GameWorld& game, int level, const std::vector<std::vector<int>>& parts)
{
    const int current = static_cast<int>(parts.size()) / 2;
    auto placed = std::make_shared<std::vector<std::string>>();
    for (int part = 0; part < current; ++part)
        for (int piece : parts[static_cast<size_t>(part)])
            placed->push_back(std::to_string(piece));
    User::data().SetCurrentLevelHint(level, current + 1);
    User::data().SaveCurrentPiecesCompleted(level, placed);
    game.OpenLevel(level);
    game.StepSeconds(3);
    const int held = game.OpenPiecesOfCurrentPart().front();
    game.ScrollToEntry(held);
    game.Press(game.EntryPoint(held));
    const Engine::Vec2 holding = game.PlacePoint(held, {1.5f, 1.5f});
    game.Move(holding);
    return holding;
}

std::vector<std::vector<int>> PartsOf(int level)
{
    std::ifstream file(Assets().Path() / "Levels" / ("Level " + std::to_string(level)) / "level.json");
    const nlohmann::json manifest = nlohmann::json::parse(file);
    std::vector<std::vector<int>> parts;
    for (const auto& part : manifest["parts"])
        parts.push_back(part["pieces"].get<std::vector<int>>());
    return parts;
}

void GameFrame(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    const bool dragged = state.range(1) != 0;
    GameWorld game(Offscreen());
    const Engine::Vec2 holding = OpenMidLevel(game, level, PartsOf(level));
    Engine::Compositor& compositor = game.Runtime().Service<Engine::Compositor>();
    int frame = 0;
    for (auto _ : state) {
        if (dragged) {
            // Round a circle of 40 pixels, 6 pixels a frame.
            const float angle = 0.15f * static_cast<float>(frame++);
            game.Runtime().GetInput().QueuePointerMove(holding + Engine::Vec2{std::cos(angle), std::sin(angle)} * 40.0f);
        } else {
            compositor.Invalidate();
        }
        game.World().Step(1.0 / 60);
    }
    state.counters["pieces on the board"] = static_cast<double>(game.Board().LstPiecesCompleted()->size());
    state.counters["entries"] = static_cast<double>(game.Game().m_CountForText - game.Board().ItemCount());
}

void SdlReplay(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    GameWorld game(Offscreen());
    OpenMidLevel(game, level, PartsOf(level));
    Engine::RenderDevice& device = *game.Runtime().GetRenderDevice();
    FrameRecorder recorder(device);
    game.Runtime().Service<Engine::Compositor>().Render(game.Runtime(), recorder);
    // Text is laid out again for the device it draws on; once is enough.
    game.World().Step(1.0 / 60);
    game.Runtime().Service<Engine::Compositor>().Render(game.Runtime(), recorder);
    auto& sdl = dynamic_cast<Engine::SdlRenderDevice&>(device);
    const std::vector<std::uint32_t> frame = sdl.ReadPixels();
    recorder.Replay();
    if (sdl.ReadPixels() != frame) {
        state.SkipWithError("the replay draws another picture than the frame");
        return;
    }
    for (auto _ : state)
        recorder.Replay();
    state.counters["draw calls"] = static_cast<double>(recorder.Calls().size());
}

void OpenLevel(benchmark::State& state)
{
    GameWorld game(Offscreen());
    game.OpenGame(std::any());
    GameController& screen = game.Game();
    Engine::Runtime& runtime = game.Runtime();
    const std::string path = std::string(GameController::LEVEL_PATH_PREFIX) + std::to_string(SHIPPED_LEVEL);
    int pieces = 0;
    for (auto _ : state) {
        Engine::Object* board = nullptr;
        {
            const auto levelTemplate = runtime.GetResources().LoadTemplate(path);
            board = &runtime.Instantiate(*levelTemplate, &screen.GetObject());
            pieces = static_cast<int>(board->GetComponent<LevelController>()->m_LstSprites.size());
        }
        game.World().Step(1.0 / 60);
        state.PauseTiming();
        board->Destroy();
        game.World().Step(1.0 / 60);
        // The next round reads the manifest and the pictures from the files again.
        runtime.GetResources().UnloadUnusedAssets();
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}

} // namespace

BENCHMARK(GameFrame)->ArgNames({"level", "dragged"})->ArgsProduct({{SHIPPED_LEVEL, SYNTHETIC_LEVEL}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(SdlReplay)->ArgName("level")->Arg(SHIPPED_LEVEL)->Arg(SYNTHETIC_LEVEL)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLevel)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
