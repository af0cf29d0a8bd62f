/*
 * Bakes the drawings in the shipped level folder and holds the results against the README's table
 * and against the finished pictures. The fixture bakes the folder once before its first test, and
 * the tests read that shared map by level number without changing it. One test looks for gaps in
 * the numbering, one compares counts, names and sizes with the parsed table, and one paints the
 * baked sprites back together and compares pixels. The tests that loop over the map first assert
 * that it holds something, since an empty loop would pass.
 */
#include "svgcore/ToolTestSupport.h"

#include "Drawing.h"
#include "LevelBaker.h"
#include "SvgRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

constexpr int LEVEL_COUNT = 30;

// One row of the curve in the drawings' README.
struct CurveRow
{
    int m_Parts = 0;
    int m_Pieces = 0;
    std::string m_Subject;
};

std::string Trimmed(const std::string& text)
{
    // Both searches give npos for an empty or blank cell, so `first` is tested before substr is
    // called. Only spaces are removed.
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The rows "| level | parts | pieces | subject |" of the README's table, by level.
std::map<int, CurveRow> ReadCurve()
{
    // If the file cannot be opened, the loop reads nothing and the map comes back empty, which the
    // caller's size assertion turns into a failure.
    std::ifstream in(fs::path(PIECEWISE_LEVEL_DRAWINGS_DIR) / "README.md");
    std::map<int, CurveRow> curve;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        std::string cell;
        while (std::getline(row, cell, '|')) {
            cells.push_back(Trimmed(cell));
        }
        // "| a | b | c | d |" splits into an empty cell and the four.
        if (cells.size() != 5 || !cells[0].empty() || cells[1].empty() ||
            !std::all_of(cells[1].begin(), cells[1].end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            continue;
        }
        // Only the level cell is known to be digits here, so a row such as "| 3 | two | 5 | car |"
        // makes std::stoi throw. A repeated level overwrites the earlier row.
        curve[std::stoi(cells[1])] = {std::stoi(cells[2]), std::stoi(cells[3]), cells[4]};
    }
    return curve;
}

// "NN-name.svg" with a lower-case name of words joined by dashes.
bool IsLevelFileName(const std::string& name)
{
    const std::string suffix = ".svg";
    // The shortest accepted name has 8 characters, such as 07-a.svg. The length is tested first,
    // which keeps the indexing in range and guarantees that `words` below is not empty when
    // front() and back() are called.
    if (name.size() < 3 + 1 + suffix.size() || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])) || name[2] != '-' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    // For 07-car.svg this takes 10 - 3 - 4 = 3 characters from index 3, "car".
    const std::string words = name.substr(3, name.size() - 3 - suffix.size());
    return words.front() != '-' && words.back() != '-' &&
           std::all_of(words.begin(), words.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

// The drawings of the folder by level number, each baked once for all cases.
class ShippedLevels : public ::testing::Test
{
protected:
    struct Shipped
    {
        fs::path m_File;
        Bake::BakedLevel m_Level;
    };

    static void SetUpTestSuite()
    {
        s_Levels = std::make_unique<std::map<int, Shipped>>();
        for (const auto& entry : fs::directory_iterator(PIECEWISE_LEVEL_DRAWINGS_DIR)) {
            if (entry.path().extension() == ".svg") {
                Bake::BakedLevel level = Bake::BakeLevel(entry.path(), {});
                // The key is copied out before `level` is moved into the map.
                const int number = level.m_Level;
                s_Levels->emplace(number, Shipped{entry.path(), std::move(level)});
            }
        }
    }
    static void TearDownTestSuite() { s_Levels.reset(); }

    static const std::map<int, Shipped>& Levels() { return *s_Levels; }

    // Set only between SetUpTestSuite and TearDownTestSuite, so Levels() may be called from a test
    // body but not earlier or later.
    static std::unique_ptr<std::map<int, Shipped>> s_Levels;
};
std::unique_ptr<std::map<int, ShippedLevels::Shipped>> ShippedLevels::s_Levels;

TEST_F(ShippedLevels, AllThirtyAreDrawn)
{
    // Gathers every gap before failing, so one run lists them all, for example "4, 17".
    std::string missing;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        if (Levels().count(level) == 0) {
            missing += (missing.empty() ? "" : ", ") + std::to_string(level);
        }
    }
    EXPECT_TRUE(missing.empty()) << "levels without a drawing in assets/levels: " << missing;
    // The map is sorted by number, so its last key is the highest level drawn.
    EXPECT_EQ(Levels().rbegin()->first, LEVEL_COUNT) << "a drawing numbered past the curve";
}

TEST_F(ShippedLevels, EveryDrawingFollowsTheCurveOfTheReadme)
{
    const std::map<int, CurveRow> curve = ReadCurve();
    // Rows are keyed by level, so a repeated number or a row that was not recognised shows up as a
    // smaller size.
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(LEVEL_COUNT));
    std::set<std::string> subjects;
    for (const auto& [number, row] : curve) {
        EXPECT_TRUE(subjects.insert(row.m_Subject).second) << "level " << number << " repeats " << row.m_Subject;
    }
    ASSERT_FALSE(Levels().empty());
    for (const auto& [number, shipped] : Levels()) {
        SCOPED_TRACE(shipped.m_File.filename().string());
        const Bake::BakedLevel& level = shipped.m_Level;
        EXPECT_TRUE(IsLevelFileName(shipped.m_File.filename().string()));
        // Has to be fatal, because curve.at() below throws for a number without a row.
        ASSERT_EQ(curve.count(number), 1u) << "level " << number << " is not in the curve";
        EXPECT_EQ(level.m_Parts.size(), static_cast<std::size_t>(curve.at(number).m_Parts));
        EXPECT_EQ(level.m_Pieces.size(), static_cast<std::size_t>(curve.at(number).m_Pieces));
        // The message is evaluated only when the check fails, and then the list has a front() to
        // read.
        EXPECT_TRUE(level.m_Warnings.empty()) << level.m_Warnings.front();
        EXPECT_TRUE(level.m_Background.has_value());
        for (const Bake::BakedPiece& piece : level.m_Pieces) {
            SCOPED_TRACE("piece " + std::to_string(piece.m_Number) + " " + piece.m_Id);
            EXPECT_GE(std::min(piece.m_Sprite.m_Box.m_Width, piece.m_Sprite.m_Box.m_Height),
                      Bake::MIN_PIECE_SIDE_PIXELS);
        }
    }
}

// Board pixel (x, y) of a sprite, transparent outside it.
std::uint32_t BoardPixel(const Bake::Sprite& sprite, int x, int y)
{
    // A box with left edge 40 and width 10 covers board columns 40 to 49: x = 49 gives local 9,
    // while x = 50 gives 10 and counts as outside.
    const int localX = x - sprite.m_Box.m_Left;
    const int localY = y - sprite.m_Box.m_Top;
    if (localX < 0 || localY < 0 || localX >= sprite.m_Box.m_Width || localY >= sprite.m_Box.m_Height) {
        return 0;
    }
    return sprite.m_Image.Pixel(localX, localY);
}

// The pieces placed at their places over the background rebuild the finished
// picture wherever the finish layer leaves it alone: no shape of the picture
// is missing from the pieces, and no piece is out of place.
TEST_F(ShippedLevels, PiecesAtTheirPlacesCoverThePicture)
{
    ASSERT_FALSE(Levels().empty());
    for (const auto& [number, shipped] : Levels()) {
        SCOPED_TRACE(shipped.m_File.filename().string());
        const Bake::BakedLevel& level = shipped.m_Level;
        const Bake::Drawing drawing = Bake::Drawing::Read(shipped.m_File, Bake::MAX_PIECES);
        Bake::SvgRenderer renderer(drawing);
        const Bake::Sprite finish = drawing.HasFinish() ? renderer.RenderElement("finish") : Bake::Sprite{};

        const int width = level.m_BoardWidthPixels;
        const int height = level.m_BoardHeightPixels;
        SvgCore::Image rebuilt(width, height);
        cairo_t* cr = cairo_create(rebuilt.Surface());
        std::vector<const Bake::Sprite*> layers;
        if (level.m_Background) {
            layers.push_back(&*level.m_Background);
        }
        for (const Bake::BakedPiece& piece : level.m_Pieces) {
            layers.push_back(&piece.m_Sprite);
        }
        // Painted in list order, so the background goes down first and later pieces cover earlier
        // ones. Each image holds only its own box, hence the offset by the box's corner.
        for (const Bake::Sprite* layer : layers) {
            cairo_set_source_surface(cr, layer->m_Image.Surface(), layer->m_Box.m_Left, layer->m_Box.m_Top);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        // Cairo asks for pending drawing to be flushed before a surface's memory is read directly.
        cairo_surface_flush(rebuilt.Surface());

        int compared = 0;
        int different = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The finish layer is not painted into `rebuilt`, so a pixel it touches even
                // faintly cannot be expected to match and is left out.
                if (BoardPixel(finish, x, y) != 0) {
                    continue;
                }
                ++compared;
                // Read at board coordinates without an offset, so this relies on the finished
                // picture spanning the whole board.
                const std::uint32_t want = level.m_Finished.m_Image.Pixel(x, y);
                const std::uint32_t got = rebuilt.Pixel(x, y);
                int worst = 0;
                // Keeps the largest gap among the pixel's four bytes: 0xFF102030 against
                // 0xFF10203A differs by 10 in the lowest byte and by 0 elsewhere, which is within
                // the tolerance of 24.
                for (int shift = 0; shift < 32; shift += 8) {
                    worst = std::max(worst, std::abs(static_cast<int>((want >> shift) & 0xFF) -
                                                     static_cast<int>((got >> shift) & 0xFF)));
                }
                // Pieces rendered one by one blend their shared edges a little differently.
                different += worst > 24 ? 1 : 0;
            }
        }
        // If the finish layer hid half the board or more, the comparison would prove little. With
        // 1,000,000 pixels compared, the next check lets up to 4,999 differ.
        ASSERT_GT(compared, width * height / 2);
        EXPECT_LT(different, compared / 200) << different << " of " << compared << " pixels differ";
    }
}
} // namespace
