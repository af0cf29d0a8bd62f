#include "LevelBaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cctype>

namespace
{
namespace fs = std::filesystem;

// "NN-name.svg" with a lower-case name of words joined by dashes.
bool IsLevelFileName(const std::string& name)
{
    const std::string suffix = ".svg";
    if (name.size() < 3 + 1 + suffix.size() || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])) || name[2] != '-' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string words = name.substr(3, name.size() - 3 - suffix.size());
    return words.front() != '-' && words.back() != '-' &&
           std::all_of(words.begin(), words.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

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
    Bake::BakeOptions options;
    int expectedLevel = 1;
    for (const fs::path& drawing : drawings) {
        SCOPED_TRACE(drawing.filename().string());
        EXPECT_TRUE(IsLevelFileName(drawing.filename().string()));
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
