/*
 * Bakes short SVG texts written to temporary folders and checks what comes out. Accepted drawings
 * go through BakeUiImage and then WriteUiImage, and the PNG and its JSON sidecar are read back
 * from disk, so the two steps are tested together. Refused drawings stop at BakeUiImage, whose
 * UiArtError message must name the file and say what is wrong. Each table row is one case with a
 * folder of its own, and SCOPED_TRACE adds its name to a failure.
 */
#include "UiArtError.h"
#include "svgcore/ToolTestSupport.h"
#include "UiBaker.h"
#include "UiImageWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using ToolTest::PixelAt;
using ToolTest::Svg;
using ToolTest::TempFolder;

// Reaches from -5000 to 5000 on both axes, so it fills the viewBoxes it is used with. In the
// refusal table this keeps "paints nothing" from being the reason a case fails to bake.
const std::string SUN_RECT = "<rect x=\"-5000\" y=\"-5000\" width=\"10000\" height=\"10000\" fill=\"#ffd166\"/>";

/// What the bake must show at one texture pixel.
struct Probe
{
    int m_X;
    int m_Y;
    // 0 where the drawing leaves the texture empty; the red value is then expected to be 0 too.
    int m_Alpha;
    int m_Red;
};

TEST(UiBaker, WritesTheTextureAtTwoPixelsPerUnitAndTheBorderInSidecarOrder)
{
    struct Case
    {
        const char* m_Name;
        std::string m_File;
        std::string m_Text;
        int m_Width;
        int m_Height;
        std::vector<int> m_Border; // left, bottom, right, top in texture pixels
        std::vector<Probe> m_Probes;
    };
    // The slice is given as left, top, right, bottom but the border is stored as left, bottom,
    // right, top, at two pixels per unit: "8 6 10 4.5" becomes 16, 9, 20, 12. In the offset case
    // the square starts 20 units right of and 10 below the viewBox corner, so it fills pixels 40
    // to 79 across and 20 to 39 down. Probes 41,21 and 38,18 sit on either side of its corner,
    // where a small shift or a wrong scale would show.
    const Case cases[] = {
        {"sliced, each side its own width", "panel-test.svg",
         Svg("viewBox=\"0 0 40 30\" data-slice=\"8 6 10 4.5\"", SUN_RECT), 80, 60, {16, 9, 20, 12}, {}},
        {"not sliced", "icon-test.svg", Svg("viewBox=\"0 0 24 16\"", SUN_RECT), 48, 32, {0, 0, 0, 0}, {}},
        // librsvg would size the drawing by width and height: the viewBox
        // must decide, or the square lands elsewhere and at another size.
        {"file size unlike its viewBox", "offset.svg",
         Svg("width=\"10mm\" height=\"300\" viewBox=\"100 50 40 20\"",
             "<rect x=\"120\" y=\"60\" width=\"20\" height=\"10\" fill=\"#ffd166\"/>"),
         80, 40, {0, 0, 0, 0}, {{60, 30, 255, 0xff}, {41, 21, 255, 0xff}, {38, 18, 0, 0}, {20, 10, 0, 0}}},
        {"prolog, comment, document type and commas", "prolog.svg",
         "<?xml version=\"1.0\"?>\n<!-- a > b -->\n<!DOCTYPE svg [ <!ENTITY e \"x>y\"> ]>\n" +
             Svg("viewBox=\"0,0,32,32\" data-slice=\"4, 4, 4, 4\"", SUN_RECT),
         64, 64, {8, 8, 8, 8}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        TempFolder temp;
        const fs::path drawing = temp.Write(c.m_File, c.m_Text);
        const UiArt::BakedUiImage image = UiArt::BakeUiImage(drawing);
        UiArt::WriteUiImage(image, temp.Path() / "assets");

        const fs::path folder = temp.Path() / "assets" / "UI";
        // Both output files take the drawing's name without its extension: panel-test.svg gives
        // panel-test.png and panel-test.json.
        const std::string name = fs::path(c.m_File).stem().string();
        const SvgCore::Image png = SvgCore::Image::ReadPng(folder / (name + ".png"));
        EXPECT_EQ(png.Width(), c.m_Width);
        EXPECT_EQ(png.Height(), c.m_Height);
        const nlohmann::json sidecar = nlohmann::json::parse(ToolTest::ReadText(folder / (name + ".json")));
        // Compares the whole object, so an extra key in the sidecar fails just as a wrong value
        // does.
        EXPECT_EQ(sidecar, (nlohmann::json{{"pixelsPerUnit", 2}, {"border", c.m_Border}}));
        for (const Probe& probe : c.m_Probes) {
            SCOPED_TRACE("pixel " + std::to_string(probe.m_X) + ", " + std::to_string(probe.m_Y));
            const ToolTest::Rgba pixel = PixelAt(png, probe.m_X, probe.m_Y);
            EXPECT_EQ(pixel.m_Alpha, probe.m_Alpha);
            EXPECT_EQ(pixel.m_Red, probe.m_Red);
        }
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(folder)) {
            written.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(written.begin(), written.end());
        // The folder must hold these two files and nothing else, which also catches a leftover
        // temporary file.
        EXPECT_EQ(written, (std::vector<std::string>{name + ".json", name + ".png"}));
    }
}

TEST(UiBaker, RefusesABadDrawingWithAMessageNamingTheFile)
{
    struct Case
    {
        const char* m_Name;
        std::string m_File;
        std::string m_Text;
        std::vector<std::string> m_Expected; // parts of the message
    };
    // The slice cases build on this 40 by 40 canvas. Borders of 20 and 20 across, or 30 and 10
    // down, add up to exactly 40 and leave no centre, so the limit itself is refused. A border of
    // 8.25 units would be 16.5 texture pixels, which is not whole.
    const std::string square = "viewBox=\"0 0 40 40\"";
    const Case cases[] = {
        {"no viewBox", "a.svg", Svg("width=\"40\" height=\"40\"", SUN_RECT), {"a.svg: ", "has no viewBox"}},
        {"viewBox of three numbers", "a.svg", Svg("viewBox=\"0 0 40\"", SUN_RECT),
         {"a.svg: viewBox=\"0 0 40\"", "four numbers"}},
        {"viewBox with a word", "a.svg", Svg("viewBox=\"0 0 40 forty\"", SUN_RECT), {"a.svg: ", "four numbers"}},
        {"fractional viewBox size", "a.svg", Svg("viewBox=\"0 0 40.5 40\"", SUN_RECT),
         {"a.svg: ", "whole numbers of canvas units"}},
        {"empty viewBox", "a.svg", Svg("viewBox=\"0 0 0 40\"", SUN_RECT), {"a.svg: ", "whole numbers"}},
        {"huge viewBox", "a.svg", Svg("viewBox=\"0 0 40 5000\"", SUN_RECT), {"a.svg: ", "from 1 to 2048"}},
        {"slice of three numbers", "a.svg", Svg(square + " data-slice=\"8 8 8\"", SUN_RECT),
         {"a.svg: data-slice=\"8 8 8\"", "four numbers: left top right bottom"}},
        {"slice with a word", "a.svg", Svg(square + " data-slice=\"8 8 8 auto\"", SUN_RECT),
         {"a.svg: data-slice=\"8 8 8 auto\"", "four numbers"}},
        {"empty slice", "a.svg", Svg(square + " data-slice=\"\"", SUN_RECT), {"a.svg: data-slice=\"\"", "four numbers"}},
        {"negative border", "a.svg", Svg(square + " data-slice=\"8 -2 8 8\"", SUN_RECT),
         {"a.svg: data-slice=\"8 -2 8 8\"", "0 or more"}},
        {"border between texture pixels", "a.svg", Svg(square + " data-slice=\"8 8.25 8 8\"", SUN_RECT),
         {"a.svg: ", "whole texture pixels at 2 pixels per unit"}},
        {"no centre across", "a.svg", Svg(square + " data-slice=\"20 8 20 8\"", SUN_RECT),
         {"a.svg: ", "left and right borders leave no centre", "width of 40 units"}},
        {"no centre down", "a.svg", Svg(square + " data-slice=\"8 30 8 10\"", SUN_RECT),
         {"a.svg: ", "top and bottom borders leave no centre", "height of 40 units"}},
        {"text", "a.svg", Svg(square, "<rect width=\"9\" height=\"9\"/>\n<text x=\"4\" y=\"20\">Play</text>"),
         {"a.svg: line 3: <text>", "draw lettering as paths"}},
        {"id given twice", "a.svg",
         Svg(square, "<clipPath id=\"inside\"><circle r=\"9\"/></clipPath>\n<clipPath id=\"inside\"><rect/></clipPath>\n" +
                         SUN_RECT),
         {"a.svg: the id \"inside\" is given on line 2 and again on line 3"}},
        {"root is not svg", "a.svg", "<html><body/></html>", {"a.svg: is not an SVG drawing", "root element is <html>"}},
        {"not XML", "a.svg", "\x89PNG\r\n\x1a\n binary", {"a.svg: is not an SVG drawing"}},
        {"empty file", "a.svg", "", {"a.svg: is not an SVG drawing", "no XML element"}},
        {"attribute never closed", "a.svg", "<svg viewBox=\"0 0 40 40>\n<rect/>\n",
         {"a.svg: is not an SVG drawing", "line 1", "never closed"}},
        {"unbalanced tags", "a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 40\"><g></svg>",
         {"a.svg: is not an SVG drawing librsvg can read"}},
        {"paints nothing", "a.svg", Svg(square, "<rect width=\"40\" height=\"40\" fill=\"none\"/>"),
         {"a.svg: paints nothing"}},
        {"name with a space", "Button Sun.svg", Svg(square, SUN_RECT), {"Button Sun.svg: ", "lower-case letters"}},
        {"name with an underscore", "button_sun.svg", Svg(square, SUN_RECT), {"button_sun.svg: ", "joined by dashes"}},
        {"not an svg file", "button.png", Svg(square, SUN_RECT), {"button.png: ", "<name>.svg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Most cases share the name a.svg, so a new folder for each one keeps them apart.
        TempFolder temp;
        const fs::path drawing = temp.Write(c.m_File, c.m_Text);
        std::string message;
        // Only UiArtError is caught. Another exception type escapes the loop and GoogleTest
        // reports it as a failure.
        try {
            UiArt::BakeUiImage(drawing);
        } catch (const UiArt::UiArtError& error) {
            message = error.what();
        }
        // An empty message means that nothing was thrown. The assertion returns from the test, so
        // the cases after it are not run.
        ASSERT_FALSE(message.empty()) << "the drawing was baked";
        for (const std::string& part : c.m_Expected) {
            EXPECT_NE(message.find(part), std::string::npos) << message;
        }
        // rfind with position 0 can match only at the start, so the message must open with the
        // bare file name and not with the path of its folder.
        EXPECT_EQ(message.rfind(c.m_File + ": ", 0), 0u) << message;
    }
}

TEST(UiBaker, AMissingFileIsNamedInTheMessage)
{
    TempFolder temp;
    try {
        UiArt::BakeUiImage(temp.Path() / "gone.svg");
        // FAIL records the failure and returns from the test; it does not throw, so the catch
        // below never sees it.
        FAIL() << "a missing drawing was baked";
    } catch (const UiArt::UiArtError& error) {
        EXPECT_NE(std::string(error.what()).find("gone.svg: cannot be read"), std::string::npos) << error.what();
    }
}
} // namespace
