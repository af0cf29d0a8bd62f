/*
 * Runs the piecewise-uiart program through RunTool and judges it by its exit code, its error text
 * and the files it leaves in a temporary folder. RunUiArt passes the arguments on as one string,
 * so the tests wrap each path in Quoted. Between them the tests cover baking drawings, drawing a
 * contact sheet, and refusing command lines that cannot be carried out.
 */
#include "svgcore/ToolTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace ToolTest;

ToolRun RunUiArt(const std::string& arguments)
{
    return RunTool("piecewise-uiart", arguments);
}

const std::string GOOD = Svg("viewBox=\"0 0 40 30\" data-slice=\"8 8 8 8\"", "<rect width=\"40\" height=\"30\" fill=\"#ffffff\"/>");

TEST(UiArtProgram, BakesTheGoodDrawingsAndRefusesTheBadOneWithoutTouchingItsEarlierBake)
{
    TempFolder temp;
    const fs::path out = temp.Path() / "assets";
    const fs::path good = temp.Write("good.svg", GOOD);
    const fs::path bad = temp.Write("bad.svg", GOOD);
    ASSERT_EQ(RunUiArt(Quoted(bad) + " --out " + Quoted(out)).m_ExitCode, 0);
    const std::string earlierSidecar = ReadText(out / "UI" / "bad.json");

    // Left 8 plus right 40 makes 48 units, more than the width of 40, so this slice must be
    // refused. The file keeps its name, so a write made before the check would replace the earlier
    // bad.json.
    temp.Write("bad.svg", Svg("viewBox=\"0 0 40 30\" data-slice=\"8 8 40 8\"", "<rect width=\"40\" height=\"30\"/>"));
    // The bad drawing comes first, so good.png and good.json appear only if the run goes on after
    // a refusal.
    const ToolRun run = RunUiArt(Quoted(bad) + " " + Quoted(good) + " --out " + Quoted(out));
    EXPECT_EQ(run.m_ExitCode, 1);
    EXPECT_NE(run.m_Errors.find("piecewise-uiart: bad.svg: data-slice=\"8 8 40 8\""), std::string::npos) << run.m_Errors;
    EXPECT_EQ(Entries(out / "UI"), (std::vector<std::string>{"bad.json", "bad.png", "good.json", "good.png"}));
    EXPECT_EQ(ReadText(out / "UI" / "bad.json"), earlierSidecar);
}

TEST(UiArtProgram, ContactSheetFollowsItsScale)
{
    TempFolder temp;
    const fs::path drawing = temp.Write("good.svg", GOOD);
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        const fs::path sheet = temp.Path() / "sheet.png";
        const ToolRun run =
            RunUiArt(Quoted(drawing) + " --sheet " + Quoted(sheet) + " --sheet-scale " + std::to_string(scale));
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
        // 1800 pixels at scale 1.0 and 900 at 0.5. Both passes write to the same path, so the
        // second sheet must replace the first.
        EXPECT_EQ(SvgCore::Image::ReadPng(sheet).Width(), static_cast<int>(1800 * scale));
    }
    EXPECT_EQ(Entries(temp.Path()), (std::vector<std::string>{"good.svg", "sheet.png"}));
}

TEST(UiArtProgram, RefusesUnusableCommandLinesAndOutputs)
{
    TempFolder temp;
    const fs::path drawing = temp.Write("good.svg", GOOD);
    const fs::path plainFile = temp.Write("plain-file", "not a folder");
    struct Case
    {
        const char* m_Name;
        std::string m_Arguments;
        const char* m_Expected;
    };
    const Case cases[] = {
        {"no output asked for", Quoted(drawing), "nothing to do"},
        {"missing drawing", Quoted(temp.Path() / "none.svg") + " --out " + Quoted(temp.Path() / "assets"), "none.svg"},
        {"output root that is a file", Quoted(drawing) + " --out " + Quoted(plainFile), "plain-file"},
        {"sheet scale out of range", Quoted(drawing) + " --sheet " + Quoted(temp.Path() / "s.png") + " --sheet-scale 9",
         "--sheet-scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const ToolRun run = RunUiArt(c.m_Arguments);
        EXPECT_NE(run.m_ExitCode, 0);
        EXPECT_NE(run.m_Errors.find(c.m_Expected), std::string::npos) << run.m_Errors;
    }
    // One listing after the loop covers every case: neither s.png nor an assets folder may be left
    // by a refused run.
    EXPECT_EQ(Entries(temp.Path()), (std::vector<std::string>{"good.svg", "plain-file"}));
}
} // namespace
