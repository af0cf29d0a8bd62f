// piecewise-uiart: bakes the interface drawings (SVG) into the game's UI textures.

#include "ContactSheet.h"
#include "UiArtError.h"
#include "UiBaker.h"
#include "UiImageWriter.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <list>
#include <string>
#include <vector>

namespace
{
// Shown below the option list in the --help output.
constexpr const char* CONVENTION = R"(Drawing convention (see assets/ui/README.md):
  - One image per file, <name>.svg, the name in lower-case words joined by dashes.
  - The root <svg> needs a viewBox in canvas units of the 640 x 1136 reference
    canvas, with whole-number width and height: an image drawn 96 x 96 on the
    canvas has viewBox="0 0 96 96".
  - A 9-slice image marks its border on the root: data-slice="left top right
    bottom" in canvas units (halves allowed); the border must leave a centre.
  - No <text>: draw lettering as paths, so the bake never depends on fonts.
Output under --out DIR: "UI/<name>.png" at 2 pixels per unit and "UI/<name>.json",
{"pixelsPerUnit": 2, "border": [left, bottom, right, top]} in texture pixels.)";
} // namespace

// Returns 0 when everything worked, 1 when a drawing or the sheet failed, and 2 when no output was
// asked for. Option errors return the code CLI11 gives them.
int main(int argc, char** argv)
{
    CLI::App app{"Bakes interface drawings (SVG) into textures with a 9-slice sidecar."};
    app.footer(CONVENTION);
    std::vector<std::string> drawings;
    std::string outRoot;
    std::string sheetFile;
    double sheetScale = 1.0;
    app.add_option("drawings", drawings, "Interface drawings to bake")->required()->check(CLI::ExistingFile);
    app.add_option("--out", outRoot, "Asset root; images go to DIR/UI");
    app.add_option("--sheet", sheetFile, "Write a contact sheet PNG of the drawings to FILE");
    app.add_option("--sheet-scale", sheetScale, "Scale of the contact sheet (0.5 shows the half-size look)")
        ->check(CLI::Range(0.1, 2.0));
    // Returns from main by itself after --help or a bad option, so the code below sees only
    // checked values.
    CLI11_PARSE(app, argc, argv);

    if (outRoot.empty() && sheetFile.empty()) {
        std::cerr << "piecewise-uiart: nothing to do: give --out DIR and/or --sheet FILE\n";
        return 2;
    }

    // A list keeps every baked image in place while the sheet refers to it.
    std::list<UiArt::BakedUiImage> baked;
    UiArt::ContactSheet sheet;
    bool failed = false;
    for (const std::string& drawing : drawings) {
        // The try block sits inside the loop so that one bad drawing is reported and the remaining
        // ones are still baked.
        try {
            UiArt::BakedUiImage& image = baked.emplace_back(UiArt::BakeUiImage(drawing));
            if (!outRoot.empty()) {
                UiArt::WriteUiImage(image, outRoot);
            }
            // Without a sheet nothing needs the image after it is written, so it is dropped at
            // once and memory does not grow with the number of drawings. With a sheet it must stay
            // in the list until the sheet is written.
            if (sheetFile.empty()) {
                baked.pop_back();
            } else {
                sheet.Add(image);
            }
        } catch (const UiArt::UiArtError& error) {
            std::cerr << "piecewise-uiart: " << error.what() << "\n";
            failed = true;
        }
    }
    // Runs even after failures, so the sheet shows the drawings that got through; the exit code
    // still reports the failure.
    if (!sheetFile.empty()) {
        try {
            sheet.Write(sheetFile, sheetScale);
        } catch (const UiArt::UiArtError& error) {
            std::cerr << "piecewise-uiart: " << error.what() << "\n";
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
