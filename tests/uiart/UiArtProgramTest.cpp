#include "UiArtTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using UiArtTest::Svg;
using UiArtTest::TempFolder;

struct ProgramRun
{
    int m_ExitCode = -1;
    std::string m_Errors;
};

std::string Quoted(const fs::path& path)
{
    std::string quoted(1, '"');
    quoted += path.string();
    quoted += '"';
    return quoted;
}

// Runs piecewise-uiart with `arguments` (already quoted), keeping what it wrote to stderr.
ProgramRun RunUiArt(const TempFolder& temp, const std::string& arguments)
{
    const fs::path errors = temp.Path() / "stderr.txt";
    const std::string command = Quoted(fs::path(PIECEWISE_RUNTIME_DIR) / "piecewise-uiart") + " " + arguments +
                                " >/dev/null 2>" + Quoted(errors);
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.m_Errors = UiArtTest::ReadText(errors);
    return run;
}

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string GOOD = Svg("viewBox=\"0 0 40 30\" data-slice=\"8 8 8 8\"", "<rect width=\"40\" height=\"30\" fill=\"#ffffff\"/>");

TEST(UiArtProgram, BakesTheGoodDrawingsAndRefusesTheBadOneWithoutTouchingItsEarlierBake)
{
    TempFolder temp;
    const fs::path out = temp.Path() / "assets";
    const fs::path good = temp.Write("good.svg", GOOD);
    const fs::path bad = temp.Write("bad.svg", GOOD);
    ASSERT_EQ(RunUiArt(temp, Quoted(bad) + " --out " + Quoted(out)).m_ExitCode, 0);
    const std::string earlierSidecar = UiArtTest::ReadText(out / "UI" / "bad.json");

    temp.Write("bad.svg", Svg("viewBox=\"0 0 40 30\" data-slice=\"8 8 40 8\"", "<rect width=\"40\" height=\"30\"/>"));
    const ProgramRun run = RunUiArt(temp, Quoted(bad) + " " + Quoted(good) + " --out " + Quoted(out));
    EXPECT_EQ(run.m_ExitCode, 1);
    EXPECT_NE(run.m_Errors.find("piecewise-uiart: bad.svg: data-slice=\"8 8 40 8\""), std::string::npos) << run.m_Errors;
    EXPECT_EQ(Entries(out / "UI"), (std::vector<std::string>{"bad.json", "bad.png", "good.json", "good.png"}));
    EXPECT_EQ(UiArtTest::ReadText(out / "UI" / "bad.json"), earlierSidecar);
}

TEST(UiArtProgram, ContactSheetFollowsItsScale)
{
    TempFolder temp;
    const fs::path drawing = temp.Write("good.svg", GOOD);
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        const fs::path sheet = temp.Path() / "sheet.png";
        const ProgramRun run =
            RunUiArt(temp, Quoted(drawing) + " --sheet " + Quoted(sheet) + " --sheet-scale " + std::to_string(scale));
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
        EXPECT_EQ(UiArt::Bitmap::ReadPng(sheet).Width(), static_cast<int>(1800 * scale));
    }
    EXPECT_EQ(Entries(temp.Path()), (std::vector<std::string>{"good.svg", "sheet.png", "stderr.txt"}));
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
        const ProgramRun run = RunUiArt(temp, c.m_Arguments);
        EXPECT_NE(run.m_ExitCode, 0);
        EXPECT_NE(run.m_Errors.find(c.m_Expected), std::string::npos) << run.m_Errors;
    }
    EXPECT_EQ(Entries(temp.Path()), (std::vector<std::string>{"good.svg", "plain-file", "stderr.txt"}));
}
} // namespace
