/*
 * Runs the piecewise-bake program as a whole and judges it by its exit code, its output and error
 * text, and the files it leaves behind. RunBaker passes on a command line that each test puts
 * together from quoted paths, with outputs kept inside a temporary folder of that test. Successful
 * bakes are checked by listing folders, measuring PNG files and reading the manifest back; refused
 * ones by a fragment of the message and by the output folders staying as they were.
 */
#include "svgcore/ToolTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace
{
namespace fs = std::filesystem;
using namespace ToolTest;

// The arguments travel as one string, so a path has to go through Quoted before it is added.
ToolRun RunBaker(const std::string& arguments)
{
    return RunTool("piecewise-bake", arguments);
}

TEST(BakeProgram, WritesTheLevelFolderAndLineDrawingAndReplacesAnEarlierBake)
{
    TempFolder temp;
    const fs::path out = temp.Path() / "assets";
    // The second round bakes into the folder that the first one filled and must end with the same
    // listing, neither failing on the existing files nor adding to them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const ToolRun run = RunBaker(Quoted(DataFile("02-fixture.svg")) + " --out " + Quoted(out) + " --level 7");
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
        EXPECT_EQ(Entries(out / "Levels"), (std::vector<std::string>{"Level 7"}));
        EXPECT_EQ(Entries(out / "Lines"), (std::vector<std::string>{"Line 7.png"}));
        // Four pieces numbered from 0 and two part outlines, beside the pictures of the whole
        // board and the manifest. The comparison is exact, so a new kind of output file has to be
        // added here, in sorted place.
        EXPECT_EQ(Entries(out / "Levels" / "Level 7"),
                  (std::vector<std::string>{"0.png", "1.png", "2.png", "3.png", "background.png", "finished.png",
                                            "level.json", "line.png", "outline-0.png", "outline-1.png"}));
    }
    // Read after both rounds, so this is the manifest of the replacing bake.
    std::ifstream in(out / "Levels" / "Level 7" / "level.json");
    const nlohmann::json manifest = nlohmann::json::parse(in);
    EXPECT_EQ(manifest["level"], 7);
    // Every sprite entry's size is the size of the file it names.
    std::vector<nlohmann::json> sprites = {manifest["background"], manifest["finished"], manifest["lineDrawing"]};
    // A part has no picture of its own, only its outline entry, while a piece entry is itself the
    // sprite.
    for (const auto& part : manifest["parts"]) {
        sprites.push_back(part["outline"]);
    }
    for (const auto& piece : manifest["pieces"]) {
        sprites.push_back(piece);
    }
    for (const auto& sprite : sprites) {
        SCOPED_TRACE(sprite["file"].get<std::string>());
        const auto [width, height] = PngSize(out / "Levels" / "Level 7" / sprite["file"].get<std::string>());
        EXPECT_EQ(width, sprite["width"]);
        EXPECT_EQ(height, sprite["height"]);
    }
    // The line drawing covers the whole 400 x 300 board.
    EXPECT_EQ(PngSize(out / "Lines" / "Line 7.png"), (std::pair<int, int>{400, 300}));
}

TEST(BakeProgram, RefusedDrawingWritesNothingAndKeepsTheEarlierBake)
{
    TempFolder temp;
    const fs::path out = temp.Path() / "assets";
    // The earlier bake takes number 3 through --level, the same number that the broken drawing's
    // name gives it. Both therefore aim at the same folder, and a careless replacement would show.
    ASSERT_EQ(RunBaker(Quoted(DataFile("02-fixture.svg")) + " --out " + Quoted(out) + " --level 3").m_ExitCode, 0);
    const fs::path drawing = temp.Path() / "03-broken.svg";
    std::ofstream(drawing) << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
                              "<g id=\"part-a\"><rect id=\"gone\" width=\"50\" height=\"50\" opacity=\"0\"/></g></svg>";
    // The only piece has opacity 0 and so leaves no visible pixel to bake. The message has to name
    // the file, the piece number and the element.
    const ToolRun run = RunBaker(Quoted(drawing) + " --out " + Quoted(out));
    EXPECT_NE(run.m_ExitCode, 0);
    EXPECT_NE(run.m_Errors.find("03-broken.svg: piece 0 <rect id=\"gone\">"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(Entries(out / "Levels"), (std::vector<std::string>{"Level 3"}));
    EXPECT_EQ(Entries(out / "Lines"), (std::vector<std::string>{"Line 3.png"}));
    // The folder name alone can't tell the two bakes apart; the recorded source shows that the
    // content is still that of the first one.
    std::ifstream in(out / "Levels" / "Level 3" / "level.json");
    EXPECT_EQ(nlohmann::json::parse(in)["source"], "02-fixture.svg");
}

TEST(BakeProgram, AFileNameThatIsNotUtf8IsRefusedWithAMessage)
{
    TempFolder temp;
    const fs::path out = temp.Path() / "assets";
    // The byte 0xE9 is "é" in Latin-1, but in UTF-8 it opens a three-byte sequence, which the full
    // stop after it breaks off.
    const fs::path drawing = temp.Path() / "02-caf\xe9.svg";
    // The content is a copy of a drawing that bakes well, so only the name can be the cause of the
    // refusal.
    fs::copy_file(DataFile("02-fixture.svg"), drawing);
    const ToolRun run = RunBaker(Quoted(drawing) + " --out " + Quoted(out));
    EXPECT_EQ(run.m_ExitCode, 1) << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("must be UTF-8"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(Entries(out / "Levels"), std::vector<std::string>{});
    EXPECT_EQ(Entries(out / "Lines"), std::vector<std::string>{});
}

TEST(BakeProgram, RefusesUnusableCommandLinesAndOutputs)
{
    TempFolder temp;
    const fs::path plainFile = temp.Path() / "plain-file";
    std::ofstream(plainFile) << "not a folder";
    struct Case
    {
        const char* m_Name;
        std::string m_Arguments;
        const char* m_Expected;
    };
    // Each case needs a non-zero exit and a message that holds the given fragment. Levels 2 and 4
    // come from the digits that begin the file names, which is why naming the same fixture twice
    // collides on level 2.
    const Case cases[] = {
        {"no output asked for", Quoted(DataFile("02-fixture.svg")), "--out"},
        {"--level with two drawings",
         Quoted(DataFile("02-fixture.svg")) + " " + Quoted(DataFile("04-editor.svg")) + " --level 3 --out " +
             Quoted(temp.Path() / "assets"),
         "single drawing"},
        {"missing drawing", Quoted(temp.Path() / "05-none.svg") + " --out " + Quoted(temp.Path()), "05-none.svg"},
        {"output root that is a file", Quoted(DataFile("02-fixture.svg")) + " --out " + Quoted(plainFile),
         "cannot write level 2"},
        {"one level twice",
         Quoted(DataFile("02-fixture.svg")) + " " + Quoted(DataFile("02-fixture.svg")) + " --sheet " +
             Quoted(temp.Path() / "sheet.png"),
         "level 2 was already baked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const ToolRun run = RunBaker(c.m_Arguments);
        EXPECT_NE(run.m_ExitCode, 0);
        EXPECT_NE(run.m_Errors.find(c.m_Expected), std::string::npos) << run.m_Errors;
    }
    // Checked once after all cases, as they share the temporary folder: none may have written to
    // it.
    EXPECT_TRUE(Entries(temp.Path() / "assets").empty());
    // "not a folder" is 12 characters, so an unchanged size shows that the file in the way was not
    // overwritten.
    EXPECT_EQ(fs::file_size(plainFile), 12u);
}

TEST(BakeProgram, ContactSheetHasARowPerLevel)
{
    TempFolder temp;
    const fs::path sheet = temp.Path() / "sheet.png";
    const ToolRun one = RunBaker(Quoted(DataFile("02-fixture.svg")) + " --sheet " + Quoted(sheet));
    ASSERT_EQ(one.m_ExitCode, 0) << one.m_Errors;
    // Measured before the second run, which writes its sheet to the same path.
    const auto [width, oneRow] = PngSize(sheet);
    const ToolRun two = RunBaker(Quoted(DataFile("02-fixture.svg")) + " " + Quoted(DataFile("04-editor.svg")) +
                                 " --sheet " + Quoted(sheet));
    ASSERT_EQ(two.m_ExitCode, 0) << two.m_Errors;
    const auto [ignored, twoRows] = PngSize(sheet);
    // Rows are 240 pixels tall with 12 between and around them; three
    // board-shaped cells of 320 pixels beside the label.
    EXPECT_EQ(oneRow, 240 + 2 * 12);
    // One level gives 240 + 24 = 264 pixels and two give 480 + 36 = 516, as each further row adds
    // its own height and one gap.
    EXPECT_EQ(twoRows, 2 * 240 + 3 * 12);
    // 70 for the label, 960 for the cells and 48 for four gaps make 1078.
    EXPECT_EQ(width, 70 + 3 * 320 + 4 * 12);
    // The sheet, no level folders.
    EXPECT_EQ(Entries(temp.Path()), (std::vector<std::string>{"sheet.png"}));
}

TEST(BakeProgram, PictureGridsHoldACardPerLevel)
{
    TempFolder temp;
    const fs::path pictures = temp.Path() / "pictures.png";
    const fs::path lines = temp.Path() / "lines.png";
    const ToolRun run = RunBaker(Quoted(DataFile("02-fixture.svg")) + " " + Quoted(DataFile("04-editor.svg")) +
                                 " --sheet-pictures " + Quoted(pictures) + " --sheet-lines " + Quoted(lines));
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Errors;
    // Two 4:3 boards side by side with 24 pixels around and between: pictures
    // 300 pixels wide, line drawings 240 (library-card size), each card with
    // a strip for its number below (an eighth of the width, plus 12).
    EXPECT_EQ(PngSize(pictures), (std::pair<int, int>{2 * 300 + 3 * 24, 225 + 38 + 12 + 2 * 24}));
    // An eighth of 300 is 37.5, rounded up to 38, which makes the picture sheet 672 x 323. An
    // eighth of 240 is exactly 30, which makes the line sheet 552 x 270.
    EXPECT_EQ(PngSize(lines), (std::pair<int, int>{2 * 240 + 3 * 24, 180 + 30 + 12 + 2 * 24}));
}

TEST(BakeProgram, CheckSumsUpEachDrawingAndWritesNothing)
{
    TempFolder temp;
    const fs::path drawing = temp.Path() / "06-small.svg";
    std::ofstream(drawing) << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 200\">\n"
                              "<g id=\"part-a\"><rect id=\"crumb\" width=\"30\" height=\"60\" fill=\"#f4775f\"/></g></svg>";
    // A good drawing and a bad one share the run: the good one is still summed up on the output,
    // the bad one goes to the errors, and the exit code reports the failure.
    const ToolRun run = RunBaker("--check " + Quoted(DataFile("02-fixture.svg")) + " " + Quoted(drawing));
    EXPECT_EQ(run.m_ExitCode, 1);
    // The fragment stops before the elapsed time, which differs from run to run.
    EXPECT_NE(run.m_Output.find("level 2 (02-fixture.svg): 2 parts, 4 pieces, smallest piece 0 <g id=\"sun\"> (line 10) "
                                "60 x 50 pixels, 9 colours, "),
              std::string::npos)
        << run.m_Output;
    EXPECT_NE(run.m_Output.find("  colours: #000000 #40a040"), std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Errors.find("06-small.svg: piece 0 <rect id=\"crumb\"> (line 2) in part \"part-a\" is 30 x 60 pixels; "
                                "a piece must be at least 48 pixels on its short side"),
              std::string::npos)
        << run.m_Errors;
    EXPECT_EQ(Entries(temp.Path()), (std::vector<std::string>{"06-small.svg"}));

    // Even a drawing that passes the check is refused here, because --check and --out can't be
    // combined.
    const ToolRun both = RunBaker("--check " + Quoted(DataFile("02-fixture.svg")) + " --out " + Quoted(temp.Path()));
    EXPECT_NE(both.m_ExitCode, 0);
    EXPECT_NE(both.m_Errors.find("excludes"), std::string::npos) << both.m_Errors;
    EXPECT_FALSE(fs::exists(temp.Path() / "Levels"));
}
} // namespace
