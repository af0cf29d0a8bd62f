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
        EXPECT_EQ(ParseRichText(c.markup, 20, false), c.runs);
    }
}

class LabelLayout : public UiFixture {
protected:
    Label& MakeLabel(float width, std::string text)
    {
        Canvas& canvas = MakeCanvas("Canvas");
        Label& label = MakeRect(canvas.GetObject(), "Label", {100, 100, width, 100}).GetObject().AddComponent<Label>();
        label.SetFontSize(20);
        label.SetText(std::move(text));
        return label;
    }

    FakeRenderDevice& device = UseFakeDevice();
};

struct Placed {
    std::string text;
    float x, y;
    friend bool operator==(const Placed&, const Placed&) = default;
};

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
        label.SetAlignment(c.alignment);
        device.draws.clear();
        UiSystem::Of(runtime).Draw(device);
        std::vector<Placed> placed;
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
    const Step steps[] = {
        {"first draw", [] {}, true},
        {"nothing changed", [] {}, false},
        {"colour changed", [&] { label.SetColor({1, 0, 0, 1}); }, false},
        {"same text again", [&] { label.SetText("one two three"); }, false},
        {"new text", [&] { label.SetText("four"); }, true},
        {"new width while wrapping", [&] { rect.SetSizeDelta({200, 100}); }, true},
        {"new font size", [&] { label.SetFontSize(30); }, true},
        {"new width without wrapping", [&] {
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
        device.renderedTexts.clear();
        UiSystem::Of(runtime).Draw(device);
        EXPECT_EQ(!device.renderedTexts.empty(), step.rendersAgain);
    }
}

} // namespace
