// piecewise-bake: turns level drawings (SVG) into the game's level resources.

#include "BakeError.h"
#include "ContactSheet.h"
#include "LevelBaker.h"
#include "LevelReport.h"
#include "LevelWriter.h"
#include "PictureGrid.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Shown below the options in the help text. The limits are plain words here, so a change to
// MAX_XML_DEPTH, for one, has to be repeated by hand.
constexpr const char* CONVENTION = R"(Drawing convention (see assets/levels/README.md):
  - File name NN-name.svg: NN is the level number (or give --level for one drawing).
  - The root <svg> needs a viewBox; one viewBox unit is one board pixel.
  - Top-level groups whose id starts with "part-" are the parts, in playing order.
  - Each direct child of a part (a shape or a group) is one piece; pieces are
    numbered 0, 1, 2... in document order over all parts.
  - A top-level element "background" is the board background; "finish" holds
    details shown only on the finished picture. Shapes of class "shade" are left
    out of the line drawing.
  - Optional root attributes: data-pixels-per-unit="100",
    data-drag-offset="0 0.5 0", data-hint-delay="5".
  - Every piece is at least 48 pixels on its short side; a level holds at
    most 200 pieces; elements nest at most 100 levels deep.
Output under --out DIR: "Levels/Level N/level.json" with its PNGs, and "Lines/Line N.png".
--check FILE... checks drawings and sums each up without writing anything.)";
} // namespace

namespace
{
// The outputs one run of the baker writes.
struct Outputs
{
    // Each sheet is filled only when its file option was given, so the others stay empty and are
    // never written.
    Bake::ContactSheet m_Sheet;
    Bake::PictureGrid m_Pictures{{Bake::GridPicture::Finished, 6, 300, 24}};
    // Library cards show the line drawing about 240 pixels wide.
    Bake::PictureGrid m_Lines{{Bake::GridPicture::LineDrawing, 6, 240, 24}};
};

// Writes one sheet; false (with the message printed) when it cannot be written.
template <typename Sheet>
bool WriteSheet(const Sheet& sheet, const std::string& file)
{
    // An empty name means the sheet was not asked for, which counts as success.
    if (file.empty()) {
        return true;
    }
    // Catching the error here lets the remaining sheets still be written.
    try {
        sheet.Write(file);
        return true;
    } catch (const Bake::BakeError& error) {
        std::cerr << "piecewise-bake: " << error.what() << "\n";
        return false;
    }
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Bakes level drawings (SVG) into piece sprites, part outlines, the finished picture, the line "
                 "drawing and a level manifest."};
    app.footer(CONVENTION);
    std::vector<std::string> drawings;
    std::string outRoot;
    std::string sheetFile;
    std::string picturesFile;
    std::string linesFile;
    std::optional<int> level;
    bool checkOnly = false;
    app.add_option("drawings", drawings, "Level drawings to bake")->required()->check(CLI::ExistingFile);
    CLI::Option* check =
        app.add_flag("--check", checkOnly, "Check the drawings and sum each up (with the colours it names), "
                                           "writing nothing");
    // The excludes calls make the parser refuse --check together with any option that writes,
    // which is how a check run keeps its promise.
    app.add_option("--out", outRoot, "Output root; levels go to DIR/Levels, line drawings to DIR/Lines")
        ->excludes(check);
    app.add_option("--sheet", sheetFile, "Write a contact sheet PNG of the drawings to FILE")->excludes(check);
    app.add_option("--sheet-pictures", picturesFile, "Write a grid of the finished pictures to FILE (PNG)")
        ->excludes(check);
    app.add_option("--sheet-lines", linesFile, "Write a grid of the line drawings at library-card size to FILE (PNG)")
        ->excludes(check);
    app.add_option("--level", level, "Level number for a single drawing, instead of its file name's")
        ->check(CLI::Range(1, 9999));
    // The macro returns from main by itself on a bad command line and also after printing the
    // help.
    CLI11_PARSE(app, argc, argv);

    if (!checkOnly && outRoot.empty() && sheetFile.empty() && picturesFile.empty() && linesFile.empty()) {
        std::cerr << "piecewise-bake: nothing to do: give --out DIR, a sheet (--sheet, --sheet-pictures, "
                     "--sheet-lines FILE) or --check\n";
        // Status 2 marks a request that makes no sense, found before any drawing is baked; 1 means
        // that a drawing or a sheet failed.
        return 2;
    }
    // The one number would go to every drawing, and all after the first would then clash in
    // levelSources.
    if (level && drawings.size() != 1) {
        std::cerr << "piecewise-bake: --level applies to a single drawing\n";
        return 2;
    }

    Bake::BakeOptions options;
    options.m_Level = level;
    Outputs outputs;
    std::map<int, std::string> levelSources;
    bool failed = false;
    for (const std::string& drawing : drawings) {
        // Each drawing has its own try block, so a BakeError in one is reported and the rest are
        // still baked.
        try {
            const auto start = std::chrono::steady_clock::now();
            const Bake::BakedLevel baked = Bake::BakeLevel(drawing, options);
            // emplace leaves an existing entry alone, so a second drawing of level 3 finds the
            // first one's source in it. This comes before WriteLevel so that the duplicate cannot
            // overwrite files already written. A number stays claimed even if writing its level
            // then fails.
            const auto [it, added] = levelSources.emplace(baked.m_Level, baked.m_Source);
            if (!added) {
                throw Bake::BakeError(baked.m_Source + ": level " + std::to_string(baked.m_Level) +
                                      " was already baked from " + it->second);
            }
            for (const std::string& warning : baked.m_Warnings) {
                std::cerr << "piecewise-bake: warning: " << warning << "\n";
            }
            if (!outRoot.empty()) {
                Bake::WriteLevel(baked, outRoot);
            }
            if (!sheetFile.empty()) {
                // The sheets are added to after WriteLevel, so a drawing whose files could not be
                // written is left out of them.
                outputs.m_Sheet.Add(baked);
            }
            if (!picturesFile.empty()) {
                outputs.m_Pictures.Add(baked);
            }
            if (!linesFile.empty()) {
                outputs.m_Lines.Add(baked);
            }
            // The time covers baking, writing and shrinking for the grids, but not the final
            // sheets.
            const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
            std::cout << Bake::LevelSummary(baked, seconds.count()) << "\n";
            if (checkOnly) {
                std::cout << "  colours: " << Bake::ColourList(baked) << "\n";
            }
        } catch (const Bake::BakeError& error) {
            std::cerr << "piecewise-bake: " << error.what() << "\n";
            failed = true;
        }
    }
    // With no level baked there is nothing to draw, and an empty grid would only add its own error
    // to those already printed.
    if (!levelSources.empty()) {
        // WriteSheet stands left of the || so that it runs even when failed is already true; the
        // other way round, one bad drawing would suppress the sheets.
        failed = !WriteSheet(outputs.m_Sheet, sheetFile) || failed;
        failed = !WriteSheet(outputs.m_Pictures, picturesFile) || failed;
        failed = !WriteSheet(outputs.m_Lines, linesFile) || failed;
    }
    return failed ? 1 : 0;
}
