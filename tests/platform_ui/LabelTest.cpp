/*
 * Checks how marked-up text is split into runs and how a label lays those runs out, fits them to
 * its box and draws them. The parser is tested on its own; the label tests go through the whole
 * path, from setting text on a label under a fresh canvas, through UiSystem's Draw, to the quads
 * and rendered texts that a fake device records. The fake device's simple text metrics make the
 * expected positions easy to work out by hand. Layout results such as the fit scale are read after
 * a draw.
 */
#include <algorithm>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiSystem.h"
#include "UiTestSupport.h"

using namespace Engine;
using Testing::FakeRenderDevice;
using Testing::UiFixture;

namespace {

TextRun PlainRun(std::string text, int size = 20, bool bold = false)
{
    // The false and the empty colour mark a run without a colour of its own; such a run is drawn
    // in the label's colour.
    return {std::move(text), size, bold, false, {}};
}

TextRun Colored(std::string text, Color color, int size = 20)
{
    return {std::move(text), size, false, true, color};
}

TEST(RichText, MarkupSplitsIntoStyledRuns)
{
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    struct Case {
        const char* name;
        const char* markup;
        std::vector<TextRun> runs;
    };
    // The last two digits of an eight-digit colour are alpha: 80 in hex is 128 of 255. In the
    // short form each digit stands for a doubled one, so #00f is full blue. Markup that cannot be
    // read is kept letter for letter and joins the text around it in one run, so nothing the
    // writer typed disappears.
    const Case cases[] = {
        {"plain text", "plain", {PlainRun("plain")}},
        {"bold in the middle", "a<b>b</b>c", {PlainRun("a"), PlainRun("b", 20, true), PlainRun("c")}},
        {"colour with alpha", "<color=#ff000080>red</color> x", {Colored("red", {1, 0, 0, 128.0f / 255.0f}), PlainRun(" x")}},
        {"short colour, quoted", "<color=\"#00f\">b</color>", {Colored("b", {0, 0, 1, 1})}},
        {"size with bold inside", "<size=40>big<b>bold</b></size>", {PlainRun("big", 40), PlainRun("bold", 40, true)}},
        {"nested colours restore the outer one", "<color=#f00>r<color=#00ff00>g</color>r</color>",
         {Colored("r", red), Colored("g", green), Colored("r", red)}},
        {"same style joins", "<b>a</b><b>b</b>", {PlainRun("ab", 20, true)}},
        {"unknown tags and unmatched closings stay text", "1 < 2 <i>x</i> </b>", {PlainRun("1 < 2 <i>x</i> </b>")}},
        {"malformed colour stays text", "<color=#12>x</color>", {PlainRun("<color=#12>x</color>")}},
        {"zero size stays text", "<size=0>x</size>", {PlainRun("<size=0>x</size>")}},
        {"unterminated tag stays text", "a<b", {PlainRun("a<b")}},
        {"newlines are kept", "a\n<b>b</b>", {PlainRun("a\n"), PlainRun("b", 20, true)}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base style is size 20 and not bold, which is also what PlainRun assumes by default.
        EXPECT_EQ(ParseRichText(c.markup, 20, false), c.runs);
    }
}

class LabelLayout : public UiFixture {
protected:
    // The box starts at 100, 100 and is 100 high, so its top is at 200 and a first line of 25 sits
    // at 175. Each call makes a canvas of its own, so a test that calls this in a loop must
    // destroy the label's root each time.
    Label& MakeLabel(float width, std::string text)
    {
        Canvas& canvas = MakeCanvas("Canvas");
        Label& label = MakeRect(canvas.GetObject(), "Label", {100, 100, width, 100}).GetObject().AddComponent<Label>();
        label.SetFontSize(20);
        label.SetText(std::move(text));
        // Laid out as written; fitting to the box has its own cases.
        label.SetFitToBox(false);
        return label;
    }

    // Set up right after the UiFixture base is built, so the fake device is in place before a test
    // body runs.
    FakeRenderDevice& device = UseFakeDevice();
};

// A drawn run and its lower left corner.
struct Placed {
    std::string text;
    float x, y;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Lets a failed comparison print runs and positions in readable form.
std::ostream& operator<<(std::ostream& out, const Placed& placed)
{
    return out << '"' << placed.text << "\" at (" << placed.x << ", " << placed.y << ")";
}

// Text is 10 units per character at size 20 (12 in bold) and 25 high.
TEST_F(LabelLayout, RunsArePlacedByAlignmentAndWrapping)
{
    struct Case {
        const char* name;
        const char* text;
        float width;
        bool wrap;
        TextAnchor alignment;
        std::vector<Placed> placed;
    };
    const Case cases[] = {
        {"one line", "Hello <b>big</b> world", 300, false, TextAnchor::UpperLeft,
         {{"Hello ", 100, 175}, {"big", 160, 175}, {" world", 196, 175}}},
        {"wrapped at a space", "Hello <b>big</b> world", 100, true, TextAnchor::UpperLeft,
         {{"Hello ", 100, 175}, {"big", 160, 175}, {"world", 100, 150}}},
        {"wrapped and centred", "Hello <b>big</b> world", 100, true, TextAnchor::MiddleCenter,
         {{"Hello ", 102, 150}, {"big", 162, 150}, {"world", 125, 125}}},
        {"line breaks, lower right", "a\nbc", 300, true, TextAnchor::LowerRight, {{"a", 390, 125}, {"bc", 380, 100}}},
        {"sizes share the line's bottom", "x<size=40>Y</size>", 300, true, TextAnchor::UpperLeft, {{"x", 100, 150}, {"Y", 110, 150}}},
        {"a word wider than the label stays whole", "abcdefghijkl", 100, true, TextAnchor::UpperLeft, {{"abcdefghijkl", 100, 175}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label& label = MakeLabel(c.width, c.text);
        label.SetWrap(c.wrap);
        // Centring works per line across and on the whole block upwards. A line of 96 in a box of
        // 100 starts at 102 and one of 50 at 125; two lines make 50 of 100, so the block's top is
        // at 175 and its lines sit at 150 and 125.
        label.SetAlignment(c.alignment);
        device.draws.clear();
        UiSystem::Of(runtime).Draw(device);
        std::vector<Placed> placed;
        // The fake device names a texture after its text, so the name tells which run a quad
        // shows. Quads give their centre: "Hello " is 60 by 25 around 130, 187.5, which puts its
        // corner at 100, 175.
        for (const auto& drawn : device.draws)
            placed.push_back({drawn.quad.texture->Name(), drawn.quad.center.x - drawn.quad.size.x / 2, drawn.quad.center.y - drawn.quad.size.y / 2});
        EXPECT_EQ(placed, c.placed);
        label.GetObject().Root().Destroy();
        world.Step();
    }
}

TEST_F(LabelLayout, TaggedRunsKeepTheirColourAndTakeTheLabelsAlpha)
{
    Label& label = MakeLabel(300, "<color=#ff0000>r</color>g");
    // The tag decides the red of the first run, but its alpha still comes from here, so fading a
    // label fades its tagged parts too.
    label.SetColor({0, 0, 1, 0.5f});
    UiSystem::Of(runtime).Draw(device);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].quad.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(device.draws[1].quad.color, (Color{0, 0, 1, 0.5f}));
}

TEST_F(LabelLayout, RenderedRunsAreKeptUntilTheTextOrWidthChanges)
{
    Label& label = MakeLabel(100, "one two three");
    RectTransform& rect = *label.GetObject().GetComponent<RectTransform>();
    struct Step {
        const char* name;
        std::function<void()> change;
        bool rendersAgain;
    };
    // The steps run in this order on one label, each starting from what the last one left. Colour
    // needs no new rendering, and width matters only while it can move the line breaks.
    const Step steps[] = {
        {"first draw", [] {}, true},
        {"nothing changed", [] {}, false},
        {"colour changed", [&] { label.SetColor({1, 0, 0, 1}); }, false},
        {"same text again", [&] { label.SetText("one two three"); }, false},
        {"new text", [&] { label.SetText("four"); }, true},
        {"new width while wrapping", [&] { rect.SetSizeDelta({200, 100}); }, true},
        {"new font size", [&] { label.SetFontSize(30); }, true},
        {"new width without wrapping", [&] {
             // Turning wrapping off may itself cause a rendering, so a draw takes that in first.
             // Only the width change is then left for the draw that is checked.
             label.SetWrap(false);
             UiSystem::Of(runtime).Draw(device);
             device.renderedTexts.clear();
             rect.SetSizeDelta({250, 100});
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Cleared after the change and just before the draw, so only what this draw renders is
        // counted.
        device.renderedTexts.clear();
        UiSystem::Of(runtime).Draw(device);
        EXPECT_EQ(!device.renderedTexts.empty(), step.rendersAgain);
    }
}

/// What a fitted label draws: each run's text and its height in canvas units.
struct DrawnRun {
    std::string text;
    // Shows the size the run was really drawn at: 25 at full scale, 22.5 at 0.9 and 12.5 at 0.5.
    float height;
    friend bool operator==(const DrawnRun&, const DrawnRun&) = default;
};

std::ostream& operator<<(std::ostream& out, const DrawnRun& run)
{
    return out << '"' << run.text << "\" " << run.height << " high";
}

// At size 20 text is 10 units per character and 25 high; each pixel size less takes 0.5 and 1.25 off.
TEST_F(LabelLayout, TextThatDoesNotFitShrinksToEightyPercentThenWraps)
{
    struct Case {
        const char* name;
        const char* text;
        Vec2 box;
        bool wrap;
        float scale;
        std::vector<DrawnRun> runs;
    };
    // "Hello world" is 110 wide at size 20. In a box of 100, size 19 gives 104.5 and size 18 gives
    // 99, hence 0.9. In a box of 60 even the floor of size 16 is too wide, so it wraps; two lines
    // need 50, and with a height of 45 they fit at 18, again 0.9. The long word is 120 wide and
    // must halve. Without wrapping, size 11 gives 60.5 and size 10 gives 55, hence 0.5.
    const Case cases[] = {
        {"fits at its size", "Hello world", {120, 30}, true, 1, {{"Hello world", 25}}},
        {"shrinks on its line before it wraps", "Hello world", {100, 60}, true, 0.9f, {{"Hello world", 22.5f}}},
        {"wraps at its size when shrinking is not enough", "Hello world", {60, 60}, true, 1, {{"Hello", 25}, {"world", 25}}},
        {"wraps at the largest size that fits", "Hello world", {60, 45}, true, 0.9f, {{"Hello", 22.5f}, {"world", 22.5f}}},
        {"a word too long for the box shrinks below the floor", "abcdefghijkl", {60, 100}, true, 0.5f, {{"abcdefghijkl", 12.5f}}},
        {"without wrapping it shrinks further instead", "Hello world", {60, 60}, false, 0.5f, {{"Hello world", 12.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label& label = MakeLabel(c.box.x, c.text);
        // MakeLabel sets only the width and turns fitting off, so the box height and the fitting
        // are set here.
        label.GetObject().GetComponent<RectTransform>()->SetSizeDelta(c.box);
        label.SetFitToBox(true);
        label.SetWrap(c.wrap);
        device.draws.clear();
        UiSystem::Of(runtime).Draw(device);
        EXPECT_FLOAT_EQ(label.GetFitScale(), c.scale);
        std::vector<DrawnRun> runs;
        float right = 0;
        float top = 0;
        for (const auto& drawn : device.draws) {
            runs.push_back({drawn.quad.texture->Name(), drawn.quad.size.y});
            right = std::max(right, drawn.quad.center.x + drawn.quad.size.x / 2);
            top = std::max(top, drawn.quad.center.y + drawn.quad.size.y / 2);
        }
        EXPECT_EQ(runs, c.runs);
        // The box starts at 100 on both axes; the small slack allows for rounding.
        EXPECT_LE(right, 100 + c.box.x + 0.01f) << "nothing reaches past the box";
        EXPECT_LE(top, 100 + c.box.y + 0.01f);
        label.GetObject().Root().Destroy();
        world.Step();
    }
}

TEST_F(LabelLayout, FittingFollowsTheBoxAndTheLabelKeepsItsSize)
{
    Label& label = MakeLabel(100, "Hello world");
    RectTransform& rect = *label.GetObject().GetComponent<RectTransform>();
    label.SetFitToBox(true);
    UiSystem::Of(runtime).Draw(device);
    EXPECT_FLOAT_EQ(label.GetFitScale(), 0.9f);
    EXPECT_EQ(label.GetFontSize(), 20) << "fitting draws smaller without changing the label";
    device.renderedTexts.clear();
    // The text is 110 wide, so the box of 100 needed 0.9, while 200 has room for full size. The
    // scale must grow back and not only shrink.
    rect.SetSizeDelta({200, 100});
    UiSystem::Of(runtime).Draw(device);
    EXPECT_FLOAT_EQ(label.GetFitScale(), 1);
    EXPECT_FALSE(device.renderedTexts.empty()) << "a new box lays the text out again";
}

TEST_F(LabelLayout, TextIsRenderedAtTheCanvasDensity)
{
    Label& label = MakeLabel(300, "Hi");
    Canvas& canvas = *label.GetObject().Parent()->GetComponent<Canvas>();
    // A fixed factor makes the density exactly 2, independent of the size of the screen.
    canvas.m_Scaler.mode = CanvasScaler::Mode::ConstantPixelSize;
    canvas.m_Scaler.scaleFactor = 2;
    UiSystem::Of(runtime).Draw(device);
    ASSERT_EQ(device.draws.size(), 1u);
    const DrawQuad& quad = device.draws[0].quad;
    // "Hi" is 20 by 25 units, so it has to be rendered at 40 by 50 pixels. Stretching a 20 by 25
    // texture would give the same quad, which is why the texture's own size is compared as well.
    EXPECT_EQ(quad.size, (Vec2{40, 50})) << "20 units of text at 2 pixels per unit";
    EXPECT_EQ(quad.size, (Vec2{static_cast<float>(quad.texture->Width()), static_cast<float>(quad.texture->Height())}))
        << "the texture is drawn pixel for pixel";
    EXPECT_EQ(label.PreferredSize(device, 1000, 2), (Vec2{20, 25})) << "sizes stay in canvas units";
}

} // namespace
