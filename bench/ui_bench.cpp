// The interface's per-frame work on a screen like the library: a masked
// vertical list of 60 entries (image, rich-text label, button) in a scroll
// view, a title and a transparent full-screen shield on a second canvas; or
// the same 60 entries as the library lays them out, a grid of two columns of
// 4:5 cards drawn sliced, under a tiled paper background, with a title
// fitted to its text. Reports the walk's cost and the heap allocations a
// steady frame makes.

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {
// Raised by the operator new below and read by the benchmarks as a difference of two readings.
// Relaxed order is enough, because only the total matters and no other data is published through
// it.
std::atomic<long> g_Allocations{0};
} // namespace

// Replaces the global operator new for the whole program, so it has to stand outside the unnamed
// namespace. The standard library's default new[] forwards here and is counted too, while direct
// malloc calls and over-aligned allocations are not.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for 0 bytes
    // asks for 1.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// Memory from the operator new above comes from malloc, so it must go back through free, which
// accepts null.
[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The compiler may call this sized form when it knows the object's size. It has to release memory
// in the same way as the unsized one.
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

constexpr int ENTRY_COUNT = 60;

class BenchTexture : public Engine::Texture {
public:
    BenchTexture(int width, int height) : Texture(width, height, "text") {}
};

/// Counts what it is asked to draw; text is 10 pixels per byte at any size.
class CountingDevice : public Engine::RenderDevice {
public:
    int Width() const override { return 720; }
    int Height() const override { return 1280; }
    void BeginFrame() override {}
    void Clear(Engine::Color) override {}
    // Adds 1 for a quad with positive width and 0 otherwise. Passing the sum to DoNotOptimize
    // keeps the call from becoming empty work.
    void Draw(const Engine::DrawQuad& quad) override { benchmark::DoNotOptimize(m_Draws += quad.size.x > 0); }
    void SetClip(std::optional<Engine::Rect>) override {}
    void EndFrame() override {}
    std::shared_ptr<Engine::Texture> LoadTexture(const std::filesystem::path&) override { return nullptr; }
    std::shared_ptr<Engine::Texture> CreateTexture(int width, int height, const std::vector<std::uint32_t>&, std::string) override
    {
        return std::make_shared<BenchTexture>(width, height);
    }
    Engine::Vec2 MeasureText(std::string_view utf8, const Engine::TextStyle& style) override
    {
        // Seven bytes at pixel size 40 measure 70 by 50. Bytes are counted, not characters, so a
        // two-byte UTF-8 letter is 20 wide.
        return {10.0f * static_cast<float>(utf8.size()), 1.25f * static_cast<float>(style.pixelSize)};
    }
    std::shared_ptr<Engine::Texture> RenderText(std::string_view utf8, const Engine::TextStyle& style) override
    {
        const Engine::Vec2 size = MeasureText(utf8, style);
        // The casts drop fractions: pixel size 30 measures 37.5 high and gives a texture 37 high.
        return std::make_shared<BenchTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    bool SaveScreenshot(const std::filesystem::path&) override { return false; }

private:
    long m_Draws = 0;
};

// Between anchors that lie apart, size is a difference from the anchored span, not an extent: {0,
// 0} with anchors {0, 0} and {1, 1} fills the parent. Returns the rect so that a caller can go on
// to set the pivot.
Engine::RectTransform& Place(Engine::Object& object, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax, Engine::Vec2 size)
{
    Engine::RectTransform& rect = Engine::RectTransform::Of(object);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta(size);
    return rect;
}

/// A sprite of a bench texture at 2 pixels per canvas unit.
std::shared_ptr<Engine::Sprite> BenchSprite(int width, int height, Engine::SpriteBorder border = {})
{
    // The last argument is the pixels per unit, so a 32 by 32 texture makes a sprite of 16 by 16
    // units.
    auto sprite = Engine::Sprite::WholeTexture(std::make_shared<BenchTexture>(width, height), "art", 2);
    sprite->border = border;
    return sprite;
}

// The constructor builds the whole object tree, then lays it out and draws it once, so the
// benchmarks start from a settled screen. grid chooses between the two-column cards and the plain
// vertical list; both have 60 entries. The runtime is given the address of the clock member, so an
// instance must not be moved.
struct LibraryScreen {
    explicit LibraryScreen(bool grid)
    {
        Engine::Log::SetConsoleEnabled(false);
        Engine::RuntimeOptions options;
        options.clock = &clock;
        runtime = std::make_unique<Engine::Runtime>(options);
        Engine::Runtime& rt = *runtime;

        Engine::Object& canvas = rt.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        if (grid) {
            Engine::Object& paper = rt.CreateObject("Paper", &canvas);
            Place(paper, {0, 0}, {1, 1}, {0, 0});
            auto& dots = paper.AddComponent<Engine::Image>();
            dots.SetSprite(BenchSprite(32, 32));
            dots.m_Type = Engine::Image::Type::Tiled;
        }
        Engine::Object& title = rt.CreateObject("Title", &canvas);
        Place(title, {0, 1}, {1, 1}, {0, 120}).SetPivot({0.5f, 1});
        title.AddComponent<Engine::Label>().SetText("<b>Library</b> <color=#ffcc00>12</color> pictures");
        if (grid) {
            // Only the grid screen sizes its title from its text; in the list screen the title
            // keeps the size given by Place.
            auto& fitter = title.AddComponent<Engine::ContentSizeFitter>();
            fitter.m_HorizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
            fitter.m_VerticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
        }

        Engine::Object& view = rt.CreateObject("List", &canvas);
        // Takes off the 120 units that the title uses. The pivot on the bottom edge makes the
        // whole cut fall at the top: a parent 1280 high leaves 1160 for the list.
        Place(view, {0, 0}, {1, 1}, {0, -120}).SetPivot({0.5f, 0});
        view.AddComponent<Engine::Image>();
        view.AddComponent<Engine::Mask>();
        auto& scroll = view.AddComponent<Engine::ScrollRect>();
        scroll.m_Horizontal = false;
        Engine::Object& content = rt.CreateObject("Content", &view);
        // Starts with no height, since m_FitToChildren leaves that to the layout group. With
        // anchors and pivot on the top edge, the content grows downwards.
        Engine::RectTransform& contentRect = Place(content, {0, 1}, {1, 1}, {0, 0});
        contentRect.SetPivot({0.5f, 1});
        if (grid) {
            auto& layout = content.AddComponent<Engine::GridLayoutGroup>();
            layout.m_ColumnCount = 2;
            // Width over height, the 4:5 of the cards: a cell 320 wide is 400 high.
            layout.m_CellAspect = 0.8f;
            layout.m_Spacing = {24, 24};
            layout.m_Padding = {32, 32, 24, 24};
            layout.m_FitToChildren = true;
        } else {
            auto& layout = content.AddComponent<Engine::VerticalLayoutGroup>();
            // At 300 units an entry, 60 entries and 59 gaps come to 18,000 + 1,180 = 19,180 units,
            // many times the height of the view.
            layout.m_Spacing = 20;
            layout.m_FitToChildren = true;
            layout.m_ChildAlignment = Engine::TextAnchor::UpperCenter;
        }
        scroll.SetContent(&contentRect);
        // One sprite shared by all the cards. Borders of 32 on 96 pixels cut it into three equal
        // parts each way.
        const auto card = BenchSprite(96, 96, {32, 32, 32, 32});

        for (int i = 0; i < ENTRY_COUNT; ++i) {
            Engine::Object& entry = rt.CreateObject("Entry", &content);
            // This size matters to the vertical list; the grid works out its cells from the column
            // count and aspect.
            Place(entry, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 300});
            auto& image = entry.AddComponent<Engine::Image>();
            if (grid) {
                image.SetSprite(card);
                image.m_Type = Engine::Image::Type::Sliced;
            }
            entry.AddComponent<Engine::Button>();
            Engine::Object& number = rt.CreateObject("Number", &entry);
            Place(number, {0, 0}, {1, 0}, {0, 60}).SetPivot({0.5f, 0});
            // The numbers run from 1 to 60, so no two entries have the same text to render.
            number.AddComponent<Engine::Label>().SetText("Level <b>" + std::to_string(i + 1) + "</b>");
        }

        // A second root canvas, sorted above the first. Keep the shield's Image the last one
        // created, because UiRaycast finds it by taking the last Image.
        Engine::Object& top = rt.CreateObject("Top");
        top.AddComponent<Engine::Canvas>().SetSortingOrder(10);
        Engine::Object& shield = rt.CreateObject("Shield", &top);
        Place(shield, {0, 0}, {1, 1}, {4, 4});
        shield.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0});

        ui = &Engine::UiSystem::Of(rt);
        // Layout has to come before the draw, which uses the rectangles it sets. Doing both here
        // keeps first-time work out of the measured loops.
        ui->UpdateLayout();
        ui->Draw(device); // renders and keeps every label's text
    }

    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    // Not owned; valid only as long as runtime lives.
    Engine::UiSystem* ui = nullptr;
    CountingDevice device;
};

// Call it after the timed loop, when the iteration count is final. It reports an average, so 300
// allocations over 100 iterations show as 3, and a single one-off allocation as 0.01.
void ReportAllocations(benchmark::State& state, long before)
{
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(g_Allocations.load() - before) / static_cast<double>(state.iterations()));
}

void UiLayout(benchmark::State& state)
{
    LibraryScreen screen(state.range(0) != 0);
    // Read once the screen is complete, so that building it is not counted.
    const long before = g_Allocations.load();
    // Nothing changes between passes and the runtime is not stepped, so this is the cost of laying
    // out an already settled tree.
    for (auto _ : state)
        screen.ui->UpdateLayout();
    ReportAllocations(state, before);
}
BENCHMARK(UiLayout)->ArgName("grid")->Arg(0)->Arg(1);

void UiDraw(benchmark::State& state)
{
    LibraryScreen screen(state.range(0) != 0);
    const long before = g_Allocations.load();
    // Draws again from the layout and label textures the constructor left behind; no layout runs
    // in this loop.
    for (auto _ : state)
        screen.ui->Draw(screen.device);
    ReportAllocations(state, before);
}
BENCHMARK(UiDraw)->ArgName("grid")->Arg(0)->Arg(1);

void UiRaycast(benchmark::State& state)
{
    LibraryScreen screen(state.range(0) != 0);
    // The shield lets touches through so the ray reaches an entry.
    screen.runtime->FindObjectsOfType<Engine::Image>().back()->m_RaycastTarget = false;
    // Read after the search for the shield, whose result list would otherwise add to the count.
    const long before = g_Allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.ui->Raycast({360, 900}).graphic.Get());
    ReportAllocations(state, before);
}
BENCHMARK(UiRaycast)->ArgName("grid")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
