/*
 * Compares two recorded pictures and checks which pixels are said to differ, then replays a
 * recording to see what a partial frame sends to a device. A test fills two display lists, passes
 * them to FrameDamage::Compare, the earlier one first, and reads Whole, Unchanged and Regions
 * afterwards. No pixels are drawn: the expected regions follow from the geometry of the quads,
 * widened by a margin and cut to the clip and the picture.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/DisplayList.h"
#include "platform/engine/FrameDamage.h"

namespace {

using namespace Engine;

class PlainTexture final : public Texture {
public:
    // Two of these share size and name and differ only in identity, so a change of texture has to
    // be noticed by the object, not by its name.
    PlainTexture() : Texture(16, 16, "plain") {}
};

/// A 20 × 20 quad centred on a point, textured or plain.
DrawQuad Square(Vec2 center, const Texture* texture = nullptr, Color color = {1, 1, 1, 1})
{
    DrawQuad quad;
    quad.texture = texture;
    quad.source = {0, 0, 16, 16};
    quad.center = center;
    quad.size = {20, 20};
    quad.color = color;
    return quad;
}

/// A 400 × 400 picture: a clear, then squares at 50, 150, 250 and 350 along
/// the diagonal, which a case may change before the second frame.
struct Frames {
    DisplayList before;
    DisplayList after;
    PlainTexture texture;
    PlainTexture otherTexture;
    // They point at this object's `texture` and are good only while it lives.
    std::vector<DrawQuad> squares;

    Frames()
    {
        for (float at : {50.0f, 150.0f, 250.0f, 350.0f})
            squares.push_back(Square({at, at}, &texture));
        Fill(before, squares);
    }
    void Fill(DisplayList& list, const std::vector<DrawQuad>& quads, std::optional<Rect> clip = std::nullopt) const
    {
        // Starts the list anew, so a test can fill the same one twice. The clip goes to the
        // squares only; the clear is the same in both lists and adds no difference.
        list.Reset(400, 400);
        list.AddClear({0, 0, 0, 1}, std::nullopt);
        for (const DrawQuad& quad : quads)
            list.AddDraw(quad, clip);
    }
};

/// The box the list gives a 20 × 20 upright quad: a pixel of margin on each side.
Rect BoxAround(Vec2 center)
{
    // Half the side is 10 and the margin 1: a centre of 150 gives 139 to 161.
    return {center.x - 11, center.y - 11, 22, 22};
}

Rect Union(const Rect& a, const Rect& b)
{
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
}

TEST(FrameDamageTest, FindsThePixelsThatCanDiffer)
{
    struct Case {
        const char* name;
        std::function<void(Frames&, std::vector<DrawQuad>&)> change;
        bool whole;
        std::vector<Rect> regions;
    };
    // Calls are matched by sequence, not by index: when a square is added or gone, those after it
    // shift places but add no region. Moved from 150 to 160, a square covers 139 to 171. Turned by
    // 45 degrees it reaches 14.14 + 2 from its centre, 133.86 to 166.14, which rounds outwards to
    // 133 and 167, 34 wide. At 395 its box starts at 384 and is cut at 400, which leaves 16.
    const Case cases[] = {
        {"nothing changed", [](Frames&, std::vector<DrawQuad>&) {}, false, {}},
        {"one square moved: where it was and where it is",
         [](Frames&, std::vector<DrawQuad>& quads) { quads[1].center = {160, 150}; }, false, {Union(BoxAround({150, 150}), BoxAround({160, 150}))}},
        {"one square moved far: two regions", [](Frames&, std::vector<DrawQuad>& quads) { quads[1].center = {350, 50}; }, false,
         {BoxAround({150, 150}), BoxAround({350, 50})}},
        {"two squares recoloured at either end", [](Frames&, std::vector<DrawQuad>& quads) {
             quads[0].color = {1, 0, 0, 1};
             quads[3].color.a = 0.5f;
         }, false, {BoxAround({50, 50}), BoxAround({350, 350})}},
        {"another texture in the same place", [](Frames& frames, std::vector<DrawQuad>& quads) { quads[2].texture = &frames.otherTexture; },
         false, {BoxAround({250, 250})}},
        {"a square added", [](Frames&, std::vector<DrawQuad>& quads) { quads.insert(quads.begin() + 2, Square({100, 300})); }, false,
         {BoxAround({100, 300})}},
        {"a square gone", [](Frames&, std::vector<DrawQuad>& quads) { quads.erase(quads.begin()); }, false, {BoxAround({50, 50})}},
        // Only where the two overlap can pixels differ, and that lies inside the one that moved in order.
        {"two squares swapped in order: the one that moved", [](Frames&, std::vector<DrawQuad>& quads) { std::swap(quads[1], quads[2]); },
         false, {BoxAround({150, 150})}},
        {"a turned square: its turned box, with two pixels to spare", [](Frames&, std::vector<DrawQuad>& quads) { quads[1].rotationDegrees = 45; },
         false, {{133, 133, 34, 34}}},
        {"a square half off the picture: cut to it", [](Frames&, std::vector<DrawQuad>& quads) { quads[3].center = {395, 350}; }, false,
         {BoxAround({350, 350}), {384, 339, 16, 22}}},
        {"a square that fills most of the picture: all of it", [](Frames&, std::vector<DrawQuad>& quads) { quads[0].size = {600, 600}; }, true, {}},
        {"numbers that are not finite: all of it", [](Frames&, std::vector<DrawQuad>& quads) { quads[0].center.x = std::nanf(""); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames frames;
        // The change works on a copy; `before` was already filled from the originals.
        std::vector<DrawQuad> quads = frames.squares;
        c.change(frames, quads);
        frames.Fill(frames.after, quads);
        FrameDamage damage;
        damage.Compare(frames.before, frames.after);
        EXPECT_EQ(damage.Whole(), c.whole);
        // A whole redraw has an empty list of regions too, so the list alone does not tell that
        // nothing changed.
        EXPECT_EQ(damage.Unchanged(), !c.whole && c.regions.empty());
        std::vector<Rect> found = damage.Regions();
        std::vector<Rect> expected = c.regions;
        // The test leaves the order of the regions open, so both lists are sorted before they are
        // compared.
        const auto byPlace = [](const Rect& a, const Rect& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
        std::sort(found.begin(), found.end(), byPlace);
        std::sort(expected.begin(), expected.end(), byPlace);
        EXPECT_EQ(found, expected);
    }
}

TEST(FrameDamageTest, ClipsChangeWhatTheyCut)
{
    Frames frames;
    // The same squares under a clip that hides the lower left two.
    const Rect clip{200.4f, 200.4f, 200, 200};
    // The square at 50 is hidden by both clips and gives no region, while the one at 150 comes
    // into view. Those at 250 and 350 are uncut under either clip, yet they are reported, since a
    // call with another clip counts as changed.
    frames.Fill(frames.before, frames.squares, clip);
    frames.Fill(frames.after, frames.squares, Rect{100.4f, 100.4f, 300, 300});
    FrameDamage damage;
    damage.Compare(frames.before, frames.after);
    // Every square's clip changed, but only what the wider clip shows can differ:
    // the boxes cut to the clip as a device rounds it.
    ASSERT_FALSE(damage.Whole());
    std::vector<Rect> found = damage.Regions();
    std::sort(found.begin(), found.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    EXPECT_EQ(found, (std::vector<Rect>{{139, 139, 22, 22}, {239, 239, 22, 22}, {339, 339, 22, 22}}));

    frames.Fill(frames.before, frames.squares, clip);
    frames.Fill(frames.after, frames.squares, clip);
    // The same object compares again, and the three regions found before must not linger.
    damage.Compare(frames.before, frames.after);
    EXPECT_TRUE(damage.Unchanged());
}

TEST(FrameDamageTest, ManyChangesJoinIntoFewRegionsAndBigOnesIntoTheWholePicture)
{
    PlainTexture texture;
    // A row of 50 small dots across the middle, every one of them moving.
    DisplayList before;
    DisplayList after;
    for (DisplayList* list : {&before, &after}) {
        list->Reset(400, 400);
        for (int i = 0; i < 50; ++i) {
            // Centres run from 4 to 396 in steps of 8; only y differs between the lists.
            DrawQuad dot = Square({4.0f + 8.0f * static_cast<float>(i), list == &before ? 200.0f : 203.0f}, &texture);
            dot.size = {4, 4};
            list->AddDraw(dot, std::nullopt);
        }
    }
    FrameDamage damage;
    damage.Compare(before, after);
    ASSERT_FALSE(damage.Whole());
    ASSERT_EQ(damage.Regions().size(), 1u) << "more changes than are matched one by one: one box around them";
    // Half a dot is 2 and the margin 1, so x runs from 4 - 3 = 1 to 396 + 3 = 399 and y from 200 -
    // 3 = 197 to 203 + 3 = 206.
    EXPECT_EQ(damage.Regions()[0], (Rect{1, 197, 398, 9}));

    FrameDamageOptions options;
    // Both limits lie well above the 50 moving dots, so these are matched one by one instead of
    // falling back to a single box.
    options.maxEdits = 200;
    options.maxBoxes = 100;
    FrameDamage matched(options);
    matched.Compare(before, after);
    ASSERT_FALSE(matched.Whole());
    EXPECT_EQ(matched.Regions().size(), 4u) << "boxes joined to the most regions a frame draws";
    for (size_t i = 0; i < matched.Regions().size(); ++i)
        for (size_t j = i + 1; j < matched.Regions().size(); ++j) {
            const Rect overlap = IntersectRects(matched.Regions()[i], matched.Regions()[j]);
            EXPECT_TRUE(IsEmptyRect(overlap)) << "regions never overlap";
        }

    DisplayList resized;
    resized.Reset(400, 500);
    damage.Compare(before, resized);
    EXPECT_TRUE(damage.Whole()) << "a new picture size";
}

TEST(DisplayListTest, ReplaysARegionWithEachCallCutToItAndToItsOwnClip)
{
    PlainTexture texture;
    DisplayList list;
    list.Reset(400, 400);
    list.AddClear({0, 0, 1, 1}, std::nullopt);
    list.AddDraw(Square({50, 50}, &texture), std::nullopt);
    list.AddDraw(Square({150, 150}, &texture), Rect{140.2f, 0, 100, 400});
    list.AddDraw(Square({300, 300}, &texture), std::nullopt);

    /// Records the calls as words.
    class Journal final : public RenderDevice {
    public:
        std::vector<std::string> calls;
        int Width() const override { return 400; }
        int Height() const override { return 400; }
        void BeginFrame() override {}
        void Clear(Color) override { calls.push_back("clear"); }
        // The centre's x is enough to tell the squares apart.
        void Draw(const DrawQuad& quad) override { calls.push_back("draw " + std::to_string(static_cast<int>(quad.center.x))); }
        void SetClip(std::optional<Rect> clip) override
        {
            calls.push_back(clip ? "clip " + std::to_string(static_cast<int>(clip->x)) + " " + std::to_string(static_cast<int>(clip->width)) : "unclip");
        }
        void EndFrame() override {}
        // A replay clears, draws and clips; the calls that make textures, measure text or save are
        // stubs that the class must define.
        std::shared_ptr<Texture> LoadTexture(const std::filesystem::path&) override { return nullptr; }
        std::shared_ptr<Texture> CreateTexture(int, int, const std::vector<std::uint32_t>&, std::string) override { return nullptr; }
        Vec2 MeasureText(std::string_view, const TextStyle&) override { return {}; }
        std::shared_ptr<Texture> RenderText(std::string_view, const TextStyle&) override { return nullptr; }
        bool SaveScreenshot(const std::filesystem::path&) override { return false; }
    };
    Journal whole;
    list.Replay(whole);
    // The clip is set only where it changes: the clear and the first square share one "unclip".
    EXPECT_EQ(whole.calls, (std::vector<std::string>{"unclip", "clear", "draw 50", "clip 140 100", "draw 150", "unclip", "draw 300"}));

    Journal region;
    list.Replay(region, Rect{100, 100, 100, 100});
    // The square's own clip starts at 140.2 and the region ends at 200. The journal cuts numbers
    // off, so a width of 59.8 would read 59; the 60 shows that the clip was rounded to whole
    // pixels first. The last "unclip" leaves the device without a clip.
    EXPECT_EQ(region.calls, (std::vector<std::string>{"clip 100 100", "clear", "clip 140 60", "draw 150", "unclip"}))
        << "the clear and the clipped square, each cut to the region; the squares outside it are left out";
}

} // namespace
