/*
 * Calls the baker as a library and checks its result down to boxes, single pixels and manifest
 * values. The FixtureBake tests share one level, baked once for the suite, and only read it; the
 * BakeLevel tests each bake their own drawing. Boxes and pixel positions count from the board's
 * top left corner with y down, whereas the manifest measures in units from the board's centre with
 * y up. Several expected numbers are that conversion worked out by hand.
 */
#include "svgcore/ToolTestSupport.h"

#include "BakeError.h"
#include "LevelBaker.h"
#include "LevelReport.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using ToolTest::DataFile;
using ToolTest::PixelAt;
using ToolTest::Rgba;

// 02-fixture.svg: a 400 x 300 board with two parts (ids sorting against
// their order), a background, a finish detail, a group piece with an
// overlapping pair of rectangles and a piece inside a rotated group.
class FixtureBake : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so each test sees the same level and must not
    // depend on changing it.
    static void SetUpTestSuite()
    {
        s_Level = std::make_unique<Bake::BakedLevel>(Bake::BakeLevel(DataFile("02-fixture.svg"), {}));
    }
    static void TearDownTestSuite() { s_Level.reset(); }

    // Valid only between the suite's set-up and tear-down, since the level doesn't exist outside
    // them.
    static const Bake::BakedLevel& Level() { return *s_Level; }

    // Board pixel (x, y) of a sprite's image, or transparent outside it.
    static Rgba BoardPixel(const Bake::Sprite& sprite, int x, int y)
    {
        // A sprite's image holds only its trimmed box, so board positions are shifted by the box's
        // corner. With a box at (20, 20), board pixel (50, 45) is image pixel (30, 25).
        const int localX = x - sprite.m_Box.m_Left;
        const int localY = y - sprite.m_Box.m_Top;
        // The right and bottom limits are exclusive: a box at 20 with width 60 covers x 20..79.
        // Outside it the result is all zero, which reads as a clear pixel.
        if (localX < 0 || localY < 0 || localX >= sprite.m_Box.m_Width || localY >= sprite.m_Box.m_Height) {
            return {};
        }
        return PixelAt(sprite.m_Image, localX, localY);
    }

    static std::unique_ptr<Bake::BakedLevel> s_Level;
};
std::unique_ptr<Bake::BakedLevel> FixtureBake::s_Level;

TEST_F(FixtureBake, NumbersPiecesInDocumentOrderAcrossPartsWithTightBoxes)
{
    struct Case
    {
        int m_Number;
        int m_Part;
        const char* m_Id;
        SvgCore::PixelBox m_Box;
        int m_Slack; // pixels a box may differ by (antialiased curves, rotation)
    };
    // Boxes are given as left, top, width and height. Shapes with straight, unrotated edges on
    // whole pixels get no slack, so they must match exactly.
    const Case cases[] = {
        {0, 0, "sun", {20, 20, 60, 50}, 0},
        {1, 0, "", {270, 30, 60, 60}, 1},
        {2, 1, "house", {100, 200, 120, 50}, 0},
        // A 40-pixel square turned by 45 degrees: the trimmed box is its
        // diagonal (56.6), not the loose box librsvg measures.
        {3, 1, "", {272, 202, 57, 57}, 1},
    };
    // Has to stop the test on a mismatch, because the loop below indexes the pieces by case
    // number.
    ASSERT_EQ(Level().m_Pieces.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE("piece " + std::to_string(c.m_Number));
        const Bake::BakedPiece& piece = Level().m_Pieces[static_cast<std::size_t>(c.m_Number)];
        EXPECT_EQ(piece.m_Number, c.m_Number);
        EXPECT_EQ(piece.m_Part, c.m_Part);
        EXPECT_EQ(piece.m_Id, c.m_Id);
        const SvgCore::PixelBox& box = piece.m_Sprite.m_Box;
        EXPECT_NEAR(box.m_Left, c.m_Box.m_Left, c.m_Slack);
        EXPECT_NEAR(box.m_Top, c.m_Box.m_Top, c.m_Slack);
        EXPECT_NEAR(box.m_Width, c.m_Box.m_Width, c.m_Slack);
        EXPECT_NEAR(box.m_Height, c.m_Box.m_Height, c.m_Slack);
        // The image must fit the box that was actually found, so no slack applies here even for
        // the curved and rotated pieces.
        EXPECT_EQ(piece.m_Sprite.m_Image.Width(), box.m_Width);
        EXPECT_EQ(piece.m_Sprite.m_Image.Height(), box.m_Height);
    }
    EXPECT_TRUE(Level().m_Warnings.empty());
}

TEST_F(FixtureBake, KeepsPartsInDocumentOrder)
{
    ASSERT_EQ(Level().m_Parts.size(), 2u);
    EXPECT_EQ(Level().m_Parts[0].m_Id, "part-zebra");
    // Piece numbers run on across the parts instead of starting again: the second part begins at
    // 2. The part named "part-zebra" stays first although it would sort last.
    EXPECT_EQ(Level().m_Parts[0].m_Pieces, (std::vector<int>{0, 1}));
    EXPECT_EQ(Level().m_Parts[1].m_Id, "part-apple");
    EXPECT_EQ(Level().m_Parts[1].m_Pieces, (std::vector<int>{2, 3}));
}

TEST_F(FixtureBake, ManifestPlacesPiecesAtBoxCentresInUnitsWithYUp)
{
    const nlohmann::ordered_json manifest = Bake::LevelManifest(Level());
    EXPECT_EQ(manifest["format"], Bake::MANIFEST_FORMAT);
    EXPECT_EQ(manifest["level"], 2);
    EXPECT_EQ(manifest["pixelsPerUnit"], 100.0);
    // 400 pixels at 100 pixels per unit are 4 units, and 300 pixels are 3.
    EXPECT_EQ(manifest["board"]["width"], 4.0);
    EXPECT_EQ(manifest["board"]["height"], 3.0);
    EXPECT_EQ(manifest["board"]["widthPixels"], 400);
    EXPECT_EQ(manifest["board"]["heightPixels"], 300);
    EXPECT_EQ(manifest["dragOffset"], (std::vector<double>{0.0, 0.5, 0.0}));
    EXPECT_EQ(manifest["hintDelay"], 5.0);

    struct Case
    {
        int m_Number;
        double m_X;
        double m_Y;
        double m_Tolerance;
    };
    // x is (centre x - 200) / 100 and y is (150 - centre y) / 100. Piece 0 has its box at (20, 20)
    // with size 60 x 50, so its centre (50, 45) becomes (-1.5, 1.05). The looser tolerance of 0.01
    // is one pixel, for the pieces whose boxes may vary.
    const Case cases[] = {
        {0, -1.5, 1.05, 1e-9}, // centre (50, 45) on a 400 x 300 board
        {1, 1.0, 0.9, 0.01},   // centre (300, 60)
        {2, -0.4, -0.75, 1e-9}, // centre (160, 225)
        {3, 1.0, -0.8, 0.01},  // centre (300, 230)
    };
    ASSERT_EQ(manifest["pieces"].size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE("piece " + std::to_string(c.m_Number));
        const auto& piece = manifest["pieces"][static_cast<std::size_t>(c.m_Number)];
        EXPECT_EQ(piece["number"], c.m_Number);
        EXPECT_EQ(piece["file"], std::to_string(c.m_Number) + ".png");
        EXPECT_NEAR(piece["x"].get<double>(), c.m_X, c.m_Tolerance);
        EXPECT_NEAR(piece["y"].get<double>(), c.m_Y, c.m_Tolerance);
    }
    EXPECT_EQ(manifest["parts"][1]["id"], "part-apple");
    EXPECT_EQ(manifest["parts"][1]["pieces"], (std::vector<int>{2, 3}));
    EXPECT_EQ(manifest["parts"][1]["outline"]["file"], "outline-1.png");
    // The outline of part 1 spans its pieces: x 100..329, y 200..259.
    EXPECT_NEAR(manifest["parts"][1]["outline"]["x"].get<double>(), (100 + 329) / 2.0 / 100 - 2.0, 0.01);
    // Works out to 1.5 - 2.295 = -0.795, and the x above to 2.145 - 2 = 0.145. Subtracting from
    // half the board's height is what turns the axis upwards.
    EXPECT_NEAR(manifest["parts"][1]["outline"]["y"].get<double>(), 1.5 - (200 + 259) / 2.0 / 100, 0.01);
    EXPECT_EQ(manifest["background"]["file"], "background.png");
    EXPECT_EQ(manifest["background"]["width"], 400);
    // The finished picture covers the whole board, so its centre is the origin.
    EXPECT_EQ(manifest["finished"]["x"], 0.0);
    EXPECT_EQ(manifest["lineDrawing"]["height"], 300);
}

TEST_F(FixtureBake, OutlineIsFaintUnderPiecesWithDarkerContourAndClearBetween)
{
    const Bake::Sprite& outline = Level().m_Parts[0].m_Outline;
    EXPECT_EQ(outline.m_Box.m_Left, 20);
    EXPECT_EQ(outline.m_Box.m_Top, 20);

    // The three samples share one row of the board and differ only in what lies there: the body of
    // a piece, its edge, and the gap between two pieces.
    const Rgba inside = BoardPixel(outline, 50, 45);   // middle of the sun
    const Rgba contour = BoardPixel(outline, 21, 45);  // just inside its left edge
    const Rgba between = BoardPixel(outline, 150, 45); // in the box, under no piece
    EXPECT_GT(inside.m_Alpha, 40);
    EXPECT_LT(inside.m_Alpha, 170);
    // The contour has to stand out twice over, by more opacity and by a darker colour. The colour
    // sums are compared after the alpha is divided out, so a faint pixel doesn't count as dark
    // merely for being faint.
    EXPECT_GT(contour.m_Alpha, inside.m_Alpha + 40);
    EXPECT_LT(contour.m_Red + contour.m_Green + contour.m_Blue, inside.m_Red + inside.m_Green + inside.m_Blue - 200);
    EXPECT_EQ(between.m_Alpha, 0);

    // In part 1 the later rectangle of the house piece covers the earlier
    // one's edge; the piece's own silhouette keeps its outer contour only.
    const Bake::Sprite& houseOutline = Level().m_Parts[1].m_Outline;
    // 170 is the upper limit of the faint fill used above; an inner edge drawn as a contour would
    // exceed it.
    EXPECT_LT(BoardPixel(houseOutline, 180, 220).m_Alpha, 170); // inside both rectangles
    EXPECT_GT(BoardPixel(houseOutline, 101, 225).m_Alpha, 170); // on the outer edge
}

TEST_F(FixtureBake, LineDrawingHasDarkOpaqueContoursAndIsClearInside)
{
    struct Case
    {
        const char* m_Name;
        int m_X;
        int m_Y;
        bool m_Line;
    };
    // Each point lies on an edge that must be drawn or on a place that must stay empty. The two
    // points at x 180 follow the same edge of the earlier rectangle: at y 220 the later one hides
    // it, at y 245 it is in view again.
    const Case cases[] = {
        {"sun's left edge", 20, 45, true},
        {"sun's inside", 50, 45, false},
        {"shade shape's edge is left out", 40, 40, false},
        {"circle's top", 300, 30, true},
        {"house's outer left edge", 100, 240, true},
        {"edge covered by the later rectangle", 180, 220, false},
        {"edge below the later rectangle", 180, 245, true},
        {"finish detail's edge", 190, 120, true},
        {"background's edge is left out", 0, 150, false},
        {"open sky", 200, 60, false},
    };
    const SvgCore::Image& line = Level().m_LineDrawing.m_Image;
    ASSERT_EQ(line.Width(), 400);
    ASSERT_EQ(line.Height(), 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const Rgba pixel = PixelAt(line, c.m_X, c.m_Y);
        // A line pixel must be nearly opaque, with its three channels averaging below 90. Other
        // points must be completely clear, so even a faint trace of a fill fails.
        if (c.m_Line) {
            EXPECT_GT(pixel.m_Alpha, 200);
            EXPECT_LT(pixel.m_Red + pixel.m_Green + pixel.m_Blue, 3 * 90);
        } else {
            EXPECT_EQ(pixel.m_Alpha, 0);
        }
    }
}

TEST_F(FixtureBake, FinishedPictureShowsBackgroundPiecesAndFinish)
{
    struct Case
    {
        const char* m_Name;
        int m_X;
        int m_Y;
        Rgba m_Colour;
    };
    // The points lie in flat areas away from edges, so antialiasing doesn't blend the expected
    // colours.
    const Case cases[] = {
        {"background", 5, 5, {0x80, 0xc0, 0xff, 255}},
        {"sun", 25, 25, {0xff, 0xcc, 0x00, 255}},
        {"later rectangle over the earlier", 180, 220, {0x80, 0x40, 0x20, 255}},
        {"finish detail", 200, 120, {0xff, 0x00, 0x00, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const Rgba pixel = PixelAt(Level().m_Finished.m_Image, c.m_X, c.m_Y);
        EXPECT_NEAR(pixel.m_Red, c.m_Colour.m_Red, 2);
        EXPECT_NEAR(pixel.m_Green, c.m_Colour.m_Green, 2);
        EXPECT_NEAR(pixel.m_Blue, c.m_Colour.m_Blue, 2);
        // No slack for alpha: the finished picture must be fully opaque at these points.
        EXPECT_EQ(pixel.m_Alpha, c.m_Colour.m_Alpha);
    }
    // The background is optional, so its presence has to be settled before it is read below. At
    // (200, 120) the finished picture is pure red, while the background still has full blue there.
    ASSERT_TRUE(Level().m_Background.has_value());
    EXPECT_EQ(Level().m_Background->m_Box.m_Width, 400);
    // The finish detail is on the finished picture only.
    EXPECT_EQ(BoardPixel(*Level().m_Background, 200, 120).m_Blue, 0xff);
}

TEST(BakeLevel, ReadsEditorFilesWithLayersMetadataEntitiesAndRootSettings)
{
    const Bake::BakedLevel level = Bake::BakeLevel(DataFile("04-editor.svg"), {});
    EXPECT_EQ(level.m_Level, 4);
    // All three settings differ from what the fixture's manifest shows, (0, 0.5, 0), 5 and 100, so
    // they must have been read from this drawing.
    EXPECT_EQ(level.m_Settings.m_DragOffset, (std::array<double, 3>{0.1, 0.6, -1.0}));
    EXPECT_EQ(level.m_Settings.m_HintDelaySeconds, 4.0);
    EXPECT_EQ(level.m_Settings.m_PixelsPerUnit, 50.0);
    ASSERT_EQ(level.m_Parts.size(), 1u);
    ASSERT_EQ(level.m_Pieces.size(), 2u); // the editor's guide is not a piece
    EXPECT_FALSE(level.m_Background.has_value());

    const nlohmann::ordered_json manifest = Bake::LevelManifest(level);
    EXPECT_TRUE(manifest["background"].is_null());
    // This board is 200 x 150 pixels, which at 50 pixels per unit gives the same 4 x 3 units as
    // the larger fixture.
    EXPECT_EQ(manifest["board"]["width"], 4.0);
    EXPECT_EQ(manifest["board"]["height"], 3.0);
    // A 50-pixel square with a 2-pixel stroke at (10, 10): box 9..60, centre (35, 35).
    EXPECT_EQ(manifest["pieces"][0]["width"], 52);
    // The centre lies 65 pixels left of the middle, giving -1.3 units, and 40 pixels above it,
    // giving 0.8.
    EXPECT_NEAR(manifest["pieces"][0]["x"].get<double>(), (35.0 - 100.0) / 50.0, 1e-9);
    EXPECT_NEAR(manifest["pieces"][0]["y"].get<double>(), (75.0 - 35.0) / 50.0, 1e-9);
    // The stylesheet in CDATA styles the second piece.
    const Rgba orange = PixelAt(level.m_Pieces[1].m_Sprite.m_Image, 30, 20);
    EXPECT_EQ(orange.m_Red, 0xff);
    EXPECT_EQ(orange.m_Green, 0x99);
}

TEST(BakeLevel, LevelOptionOverridesTheFileName)
{
    Bake::BakeOptions options;
    // The file name would give 4, so 9 can only come from the option.
    options.m_Level = 9;
    EXPECT_EQ(Bake::BakeLevel(DataFile("04-editor.svg"), options).m_Level, 9);
}

TEST(BakeLevel, SumsTheLevelUpInOneLine)
{
    const Bake::BakedLevel level = Bake::BakeLevel(DataFile("02-fixture.svg"), {});
    // The sun (60 x 50) is the smallest piece; "#fff" and "#ccc" count in their long form.
    EXPECT_EQ(Bake::SmallestPiece(level), &level.m_Pieces[0]);
    // 0.125 lies exactly halfway between two decimals and is exact in binary, so the formatting
    // rounds it to the even digit, 0.12.
    EXPECT_EQ(Bake::LevelSummary(level, 0.125),
              "level 2 (02-fixture.svg): 2 parts, 4 pieces, smallest piece 0 <g id=\"sun\"> (line 10) 60 x 50 pixels, "
              "9 colours, 0.12 s");
    // The list is sorted, in lower case and free of duplicates; its nine entries are the "9
    // colours" of the summary.
    EXPECT_EQ(Bake::ColourList(level), "#000000 #40a040 #804020 #80c0ff #cccccc #ff0000 #ff8040 #ffcc00 #ffffff");
}

TEST(BakeLevel, DrawingWithoutBackgroundWritesItAsAbsent)
{
    // Only the background is absent: the rectangle is well over the minimum piece size, so no
    // warning is expected either.
    const std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">
        <g id="part-a"><rect x="10" y="10" width="100" height="60"/></g>
        </svg>)";
    const Bake::BakedLevel level = Bake::BakeLevelText(text, "05-plain.svg", {});
    EXPECT_FALSE(level.m_Background.has_value());
    EXPECT_TRUE(level.m_Warnings.empty());
    EXPECT_TRUE(Bake::LevelManifest(level)["background"].is_null());
}
} // namespace
