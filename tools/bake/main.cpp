// piecewise-bake: turns level drawings (SVG) into the game's level resources.

#include "BakeError.h"
#include "ContactSheet.h"
#include "LevelBaker.h"
#include "LevelWriter.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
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
Output under --out DIR: "Levels/Level N/level.json" with its PNGs, and "Lines/Line N.png".)";
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Bakes level drawings (SVG) into piece sprites, part outlines, the finished picture, the line "
                 "drawing and a level manifest."};
    app.footer(CONVENTION);
    std::vector<std::string> drawings;
    std::string outRoot;
    std::string sheetFile;
    std::optional<int> level;
    app.add_option("drawings", drawings, "Level drawings to bake")->required()->check(CLI::ExistingFile);
    app.add_option("--out", outRoot, "Output root; levels go to DIR/Levels, line drawings to DIR/Lines");
    app.add_option("--sheet", sheetFile, "Write a contact sheet PNG of the drawings to FILE");
    app.add_option("--level", level, "Level number for a single drawing, instead of its file name's")
        ->check(CLI::Range(1, 9999));
    CLI11_PARSE(app, argc, argv);

    if (outRoot.empty() && sheetFile.empty()) {
        std::cerr << "piecewise-bake: nothing to do: give --out DIR and/or --sheet FILE\n";
        return 2;
    }
    if (level && drawings.size() != 1) {
        std::cerr << "piecewise-bake: --level applies to a single drawing\n";
        return 2;
    }

    Bake::BakeOptions options;
    options.m_Level = level;
    Bake::ContactSheet sheet;
    std::map<int, std::string> levelSources;
    bool failed = false;
    for (const std::string& drawing : drawings) {
        try {
            const Bake::BakedLevel baked = Bake::BakeLevel(drawing, options);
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
                sheet.Add(baked);
            }
            std::cout << "level " << baked.m_Level << " (" << baked.m_Source << "): " << baked.m_Parts.size()
                      << " parts, " << baked.m_Pieces.size() << " pieces\n";
        } catch (const Bake::BakeError& error) {
            std::cerr << "piecewise-bake: " << error.what() << "\n";
            failed = true;
        }
    }
    if (!sheetFile.empty() && !levelSources.empty()) {
        try {
            sheet.Write(sheetFile);
        } catch (const Bake::BakeError& error) {
            std::cerr << "piecewise-bake: " << error.what() << "\n";
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
