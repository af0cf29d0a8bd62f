#include "LevelBaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

namespace
{
namespace fs = std::filesystem;

std::vector<fs::path> ShippedDrawings()
{
    std::vector<fs::path> drawings;
    for (const auto& entry : fs::directory_iterator(PIECEWISE_LEVEL_DRAWINGS_DIR)) {
        if (entry.path().extension() == ".svg") {
            drawings.push_back(entry.path());
        }
    }
    std::sort(drawings.begin(), drawings.end());
    return drawings;
}

TEST(ShippedLevels, EveryDrawingBakesWithPiecesLargeEnoughToGrab)
{
    const std::vector<fs::path> drawings = ShippedDrawings();
    ASSERT_FALSE(drawings.empty());
    const std::regex name("[0-9]{2}-[a-z]+(-[a-z]+)*\\.svg");
    Bake::BakeOptions options;
    int expectedLevel = 1;
    for (const fs::path& drawing : drawings) {
        SCOPED_TRACE(drawing.filename().string());
        EXPECT_TRUE(std::regex_match(drawing.filename().string(), name));
        const Bake::BakedLevel level = Bake::BakeLevel(drawing, options);
        EXPECT_EQ(level.m_Level, expectedLevel++); // numbered 1, 2, 3... without gaps
        EXPECT_TRUE(level.m_Warnings.empty()) << level.m_Warnings.front();
        EXPECT_TRUE(level.m_Background.has_value());
        EXPECT_GE(level.m_Parts.size(), 2u);
        for (const Bake::BakedPiece& piece : level.m_Pieces) {
            SCOPED_TRACE("piece " + std::to_string(piece.m_Number) + " " + piece.m_Id);
            EXPECT_GE(std::min(piece.m_Sprite.m_Box.m_Width, piece.m_Sprite.m_Box.m_Height),
                      options.m_MinPieceSidePixels);
        }
    }
}
} // namespace
