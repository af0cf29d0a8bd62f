/*
 * Feeds drawings built as text to Bake::BakeLevelText and checks how it treats broken ones and
 * ones that sit exactly on a limit. The helpers assemble the text; one test expects a BakeError
 * for each table row and looks for fragments of its message, and the other bakes drawings at the
 * limits and expects a result. The expected line numbers depend on where the helpers and cases
 * break lines, so a newline added to a helper shifts them.
 */
#include "BakeError.h"
#include "LevelBaker.h"
#include "svgcore/ToolTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Svg(const std::string& body, const std::string& rootAttributes = "")
{
    return ToolTest::Svg("viewBox=\"0 0 200 200\"" + rootAttributes, body);
}

// One part with `count` equal pieces, all on one line. The x position wraps at 150, so the right
// edge goes no further than 149 + 50 = 199 and each piece stays inside the 200 wide board. Without
// the wrap, piece 200 would start at the board's edge and could be refused for its place instead
// of the count.
std::string ManyPieces(int count)
{
    std::string body = "<g id=\"part-many\">";
    for (int i = 0; i < count; ++i) {
        body += "<rect x=\"" + std::to_string(i % 150) + "\" y=\"10\" width=\"50\" height=\"50\"/>";
    }
    return Svg(body + "</g>");
}

// Acceptable by itself: 50 x 50 is above the 48 pixel minimum and lies inside the board, so a
// refusal comes from what a case adds around it.
const std::string PIECE = "<rect x=\"10\" y=\"10\" width=\"50\" height=\"50\"/>";

// A part whose one piece sits inside `depth` nested groups; group k (from 1)
// is on line k + 2 and nests k + 2 levels deep.
std::string NestedGroups(int depth)
{
    std::string body = "<g id=\"part-deep\">\n";
    // The newline after each opening tag gives every group its own line, so the reported line
    // tells which group was refused.
    for (int i = 0; i < depth; ++i) {
        body += "<g>\n";
    }
    body += PIECE;
    for (int i = 0; i < depth; ++i) {
        body += "</g>";
    }
    return Svg(body + "</g>");
}

TEST(Refusal, NamesTheFileAndTheElementAndWritesNothing)
{
    struct Case
    {
        const char* m_Name;
        std::string m_File;
        std::string m_Text;
        std::vector<std::string> m_Expected; // parts of the message
    };
    const Case cases[] = {
        {"no parts", "01-a.svg", Svg("<rect id=\"background\" width=\"200\" height=\"200\"/>"),
         {"01-a.svg: no parts", "\"part-\""}},
        {"part without pieces", "01-a.svg",
         Svg("<g id=\"part-one\">" + PIECE + "</g>\n<g id=\"part-two\"><title>empty</title></g>"),
         {"01-a.svg: <g id=\"part-two\"> (line 3)", "has no pieces"}},
        {"zero-sized piece", "01-a.svg", Svg("<g id=\"part-a\"><rect id=\"flat\" width=\"0\" height=\"40\"/></g>"),
         {"01-a.svg: piece 0 <rect id=\"flat\"> (line 2)", "part \"part-a\"", "paints nothing"}},
        {"transparent piece", "01-a.svg",
         Svg("<g id=\"part-a\">" + PIECE + "<rect x=\"80\" width=\"50\" height=\"50\" opacity=\"0\"/></g>"),
         {"01-a.svg: piece 1 <rect> (line 2)", "paints nothing"}},
        {"hidden piece", "01-a.svg",
         Svg("<g id=\"part-a\">\n<g id=\"ghost\" display=\"none\">" + PIECE + "</g></g>"),
         {"piece 0 <g id=\"ghost\"> (line 3)", "paints nothing"}},
        {"piece without fill or stroke", "01-a.svg",
         Svg("<g id=\"part-a\"><circle id=\"hollow\" cx=\"50\" cy=\"50\" r=\"30\" fill=\"none\"/></g>"),
         {"piece 0 <circle id=\"hollow\">", "paints nothing"}},
        {"piece outside the board", "01-a.svg",
         Svg("<g id=\"part-a\"><rect id=\"away\" x=\"300\" width=\"50\" height=\"50\"/></g>"),
         {"piece 0 <rect id=\"away\">", "outside the viewBox"}},
        {"duplicate ids", "01-a.svg",
         Svg("<g id=\"part-a\"><rect id=\"door\" width=\"50\" height=\"50\"/>\n<circle id=\"door\" r=\"40\"/></g>"),
         {"01-a.svg: duplicate id \"door\"", "<rect id=\"door\"> (line 2)", "<circle id=\"door\"> (line 3)"}},
        {"too many pieces", "01-a.svg", ManyPieces(201),
         {"01-a.svg: 201 pieces; a level holds at most 200", "dragged draws above every placed one"}},
        {"piece too small to hold", "01-a.svg",
         Svg("<g id=\"part-a\">" + PIECE + "\n<rect id=\"sliver\" x=\"80\" y=\"10\" width=\"100\" height=\"40\"/></g>"),
         {"01-a.svg: piece 1 <rect id=\"sliver\"> (line 3) in part \"part-a\" is 100 x 40 pixels",
          "at least 48 pixels on its short side"}},
        {"every small piece named at once", "01-a.svg",
         Svg("<g id=\"part-a\">\n<rect id=\"one\" width=\"47\" height=\"90\"/>\n" + PIECE +
             "\n<circle id=\"two\" cx=\"150\" cy=\"150\" r=\"20\"/></g>"),
         {"piece 0 <rect id=\"one\"> (line 3) in part \"part-a\" is 47 x 90 pixels",
          "\n01-a.svg: piece 2 <circle id=\"two\"> (line 5) in part \"part-a\" is 40 x 40 pixels"}},
        {"nested past the limit", "01-a.svg", NestedGroups(99),
         {"01-a.svg: <g> (line 101): elements are nested more than 100 levels deep"}},
        {"nested tens of thousands deep", "01-a.svg", NestedGroups(50000),
         {"01-a.svg: <g> (line 101): elements are nested more than 100 levels deep"}},
        {"unbalanced tags", "01-a.svg", "<svg viewBox=\"0 0 10 10\">\n<g id=\"part-a\">\n</svg>",
         {"01-a.svg: is not an SVG drawing", "line 3", "</svg>"}},
        {"not XML at all", "01-a.svg", "\x89PNG\r\n\x1a\n binary", {"01-a.svg: is not an SVG drawing"}},
        {"empty file", "01-a.svg", "", {"01-a.svg: is not an SVG drawing", "no root element"}},
        {"root is not svg", "01-a.svg", "<html><body/></html>",
         {"01-a.svg: is not an SVG drawing", "root element is <html> (line 1)"}},
        {"no viewBox", "01-a.svg", "<svg width=\"100\" height=\"100\"><g id=\"part-a\">" + PIECE + "</g></svg>",
         {"01-a.svg: <svg> (line 1)", "viewBox"}},
        {"stray top-level shape", "01-a.svg", Svg("<g id=\"part-a\">" + PIECE + "</g>\n<circle id=\"sun\" r=\"9\"/>"),
         {"01-a.svg: <circle id=\"sun\"> (line 3)", "must be a part"}},
        {"part that is not a group", "01-a.svg", Svg("<rect id=\"part-a\" width=\"50\" height=\"50\"/>"),
         {"01-a.svg: <rect id=\"part-a\"> (line 2)", "must be a group"}},
        {"bad drag offset", "01-a.svg", Svg("<g id=\"part-a\">" + PIECE + "</g>", " data-drag-offset=\"0 0.5\""),
         {"01-a.svg: <svg> (line 1)", "data-drag-offset=\"0 0.5\"", "three numbers"}},
        {"negative hint delay", "01-a.svg", Svg("<g id=\"part-a\">" + PIECE + "</g>", " data-hint-delay=\"-1\""),
         {"data-hint-delay=\"-1\"", "0 or more"}},
        {"zero pixels per unit", "01-a.svg", Svg("<g id=\"part-a\">" + PIECE + "</g>", " data-pixels-per-unit=\"0\""),
         {"data-pixels-per-unit=\"0\"", "positive"}},
        {"no level number in the name", "house.svg", Svg("<g id=\"part-a\">" + PIECE + "</g>"),
         {"house.svg: the file name must start with the level number", "07-car.svg"}},
        {"level number zero", "00-house.svg", Svg("<g id=\"part-a\">" + PIECE + "</g>"),
         {"00-house.svg: the file name must start with the level number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        try {
            Bake::BakeLevelText(c.m_Text, c.m_File, {});
            // Reached only when baking returns without throwing. An exception of another type is
            // not caught below and fails the test through GoogleTest.
            ADD_FAILURE() << "the drawing was not refused";
        } catch (const Bake::BakeError& error) {
            const std::string message = error.what();
            // Each fragment is looked for separately, so neither their order nor the words between
            // them are fixed.
            for (const std::string& expected : c.m_Expected) {
                EXPECT_NE(message.find(expected), std::string::npos) << "missing \"" << expected << "\" in: " << message;
            }
        }
    }
}

TEST(Refusal, AcceptsTheLimits)
{
    EXPECT_EQ(Bake::BakeLevelText(ManyPieces(200), "01-a.svg", {}).m_Pieces.size(), 200u);
    // svg, the part and 97 groups around the piece make 100 levels with it.
    EXPECT_EQ(Bake::BakeLevelText(NestedGroups(97), "01-a.svg", {}).m_Pieces.size(), 1u);
    // A side of 48 is the minimum itself and has to be let through. The box height also shows that
    // one viewBox unit became one pixel here.
    const Bake::BakedLevel level = Bake::BakeLevelText(
        Svg("<g id=\"part-a\"><rect x=\"10\" y=\"10\" width=\"48\" height=\"48\"/></g>"), "01-a.svg", {});
    EXPECT_EQ(level.m_Pieces[0].m_Sprite.m_Box.m_Height, 48);
}
} // namespace
