/*
 * Bakes the shipped SVG drawings once for the whole suite and keeps the results in a map by image
 * name. The tests on scale, names, slicing and touch size read that map, while the palette test
 * goes back to the SVG text and searches it with regular expressions. Both start from the same
 * sorted list of drawings. The map is filled before the first test and freed after the last, and
 * the tests do not change it, so they can run in any order.
 */
#include "svgcore/ToolTestSupport.h"
#include "UiBaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Takes files directly in the folder, not in its subfolders, and the extension must be lower case.
// Directory order is unspecified, so sorting keeps the order of baking and of failures the same on
// each machine.
std::vector<fs::path> ShippedDrawings()
{
    std::vector<fs::path> drawings;
    for (const auto& entry : fs::directory_iterator(PIECEWISE_UI_DRAWINGS_DIR)) {
        if (entry.path().extension() == ".svg") {
            drawings.push_back(entry.path());
        }
    }
    std::sort(drawings.begin(), drawings.end());
    return drawings;
}

class ShippedUiArt : public testing::Test
{
protected:
    // GoogleTest calls this once before the suite's first test, so the cost of baking is not paid
    // again for each test.
    static void SetUpTestSuite()
    {
        s_Images = new std::map<std::string, UiArt::BakedUiImage>();
        for (const fs::path& drawing : ShippedDrawings()) {
            UiArt::BakedUiImage image = UiArt::BakeUiImage(drawing);
            // Copied before the image is moved from, so the key does not depend on a string inside
            // an object being emptied.
            const std::string name = image.m_Name;
            // emplace keeps the first image when two share a name. The count in the first test
            // brings such a clash to light.
            s_Images->emplace(name, std::move(image));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_Images;
        s_Images = nullptr;
    }

    // Returns null for an unknown name and adds nothing to the map. The map owns the image, so the
    // pointer is good until the suite is torn down.
    static const UiArt::BakedUiImage* Find(const std::string& name)
    {
        const auto it = s_Images->find(name);
        return it == s_Images->end() ? nullptr : &it->second;
    }

    static std::map<std::string, UiArt::BakedUiImage>* s_Images;
};

std::map<std::string, UiArt::BakedUiImage>* ShippedUiArt::s_Images = nullptr;

TEST_F(ShippedUiArt, EveryDrawingBakesAtTwoPixelsPerUnit)
{
    ASSERT_FALSE(s_Images->empty());
    // Fewer images than drawings means that two drawings baked to the same name and one was
    // dropped.
    EXPECT_EQ(s_Images->size(), ShippedDrawings().size());
    for (const auto& [name, image] : *s_Images) {
        SCOPED_TRACE(name);
        EXPECT_EQ(image.m_Bitmap.Width(), image.m_WidthUnits * UiArt::PIXELS_PER_UNIT);
        EXPECT_EQ(image.m_Bitmap.Height(), image.m_HeightUnits * UiArt::PIXELS_PER_UNIT);
    }
}

// The screens ask for these images by name; a press swaps an image for its
// pressed twin, and a special card lays its border over a plain card, so
// those pairs must match in size.
TEST_F(ShippedUiArt, HasEveryImageTheScreensUseSlicedWhereTheyStretch)
{
    struct Case
    {
        const char* m_Name;
        bool m_Sliced;
        // Null when the size is free. Otherwise it names the image whose width and height in units
        // must be equal.
        const char* m_SameSizeAs;
    };
    // One image can be the measure for a whole family: the hint button and both pressed versions
    // are compared with button-back, so the four share one size. Renaming an image means changing
    // its own row and the rows that refer to it.
    const Case cases[] = {
        {"panel", true, nullptr},
        {"panel-ink", true, "panel"},
        {"card", true, nullptr},
        {"card-special", true, "card"},
        {"border-special", true, "card"},
        {"card-inner-sky", true, nullptr},
        {"card-inner-paper", true, "card-inner-sky"},
        {"picture-corners", true, "card-inner-sky"},
        {"button-sun", true, nullptr},
        {"button-sun-pressed", true, "button-sun"},
        {"button-card", true, nullptr},
        {"button-card-pressed", true, "button-card"},
        {"badge-sun", true, nullptr},
        {"badge-coral", true, "badge-sun"},
        {"badge-leaf", true, "badge-sun"},
        {"badge-play", true, nullptr},
        {"progress-track", true, nullptr},
        {"progress-fill", true, nullptr},
        {"strip", true, nullptr},
        {"item-cell", true, nullptr},
        {"coin-counter", true, nullptr},
        {"button-back", false, nullptr},
        {"button-back-pressed", false, "button-back"},
        {"button-hint", false, "button-back"},
        {"button-hint-pressed", false, "button-back"},
        {"button-close", false, nullptr},
        {"coin", false, nullptr},
        {"coin-large", false, nullptr},
        {"hand", false, nullptr},
        {"pens", false, nullptr},
        {"lock", false, nullptr},
        {"check", false, nullptr},
        {"video", false, nullptr},
        {"icon-warning", false, nullptr},
        {"badge-number", false, nullptr},
        {"sparkle", false, nullptr},
        {"ribbon-special", false, nullptr},
        {"countdown-ring", false, nullptr},
        {"countdown-ring-fill", false, "countdown-ring"},
        {"logo", false, nullptr},
        {"paper-dots", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const UiArt::BakedUiImage* image = Find(c.m_Name);
        // The pointer is used right after this, so a missing image ends the test here and later
        // rows are not looked at.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_Sliced, c.m_Sliced);
        if (c.m_SameSizeAs != nullptr) {
            const UiArt::BakedUiImage* twin = Find(c.m_SameSizeAs);
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(image->m_WidthUnits, twin->m_WidthUnits);
            EXPECT_EQ(image->m_HeightUnits, twin->m_HeightUnits);
        }
    }
    int confetti = 0;
    for (const auto& [name, image] : *s_Images) {
        // Counts names that begin with the prefix. Confetti pieces are not listed above, so more
        // can be added without touching the test.
        confetti += name.rfind("confetti-", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(confetti, 3);
}

TEST_F(ShippedUiArt, ButtonsOfAFixedSizeGiveATouchTargetOfAtLeast88Units)
{
    for (const auto& [name, image] : *s_Images) {
        // A sliced button is stretched on screen, so its baked size says nothing about its touch
        // area.
        if (name.rfind("button-", 0) == 0 && !image.m_Sliced) {
            SCOPED_TRACE(name);
            // The shorter side decides: a button of 120 by 80 units would fail.
            EXPECT_GE(std::min(image.m_WidthUnits, image.m_HeightUnits), 88);
        }
    }
}

// The house style: colours only from the palette (so never a pure red,
// green or magenta), and no line thinner than 4 units.
TEST_F(ShippedUiArt, DrawingsKeepToThePaletteAndToStrokesOfAtLeastFourUnits)
{
    // Values are made lower case before the lookup, so entries here must be lower case. The
    // comparison is by text, so the short form #fff or the name white is refused even though it
    // means the same colour as #ffffff.
    const std::set<std::string> palette = {
        "#3d3553", // ink
        "#2a2540", // ink-deep
        "#fff4dc", // paper
        "#ffffff", // card
        "#ffd166", // sun
        "#f4775f", // coral
        "#7cc96a", // leaf
        "#5b8def", // sky
        "#b39ddb", // lilac
        "#e8445a", // berry
        "#f6a04d", // the coin's rim
        "#e6f7fc", // the pale sky of the level drawings, behind line drawings
        "#000000", // black and white only as mask ink
    };
    // Titles, descriptions and comments are cut out first, since words such as "fill: red" in them
    // are not paint. [\s\S] also matches line breaks, and the lazy *? stops at the first closing
    // tag instead of swallowing the drawing between two of them.
    const std::regex prose(R"re(<title>[\s\S]*?</title>|<desc>[\s\S]*?</desc>|<!--[\s\S]*?-->)re");
    // Group 1 holds the value of an attribute, as in fill="#FFD166", and group 2 that of a CSS
    // property, as in fill: #ffd166. The character required in front keeps color from matching
    // inside stop-color.
    const std::regex paint(R"re((?:^|[\s;"{])(?:fill|stroke|stop-color|flood-color|color)\s*(?:=\s*"([^"]*)"|:\s*([^;"}]+)))re");
    const std::regex width(R"re((?:^|[\s;"{])stroke-width\s*(?:=\s*"([^"]*)"|:\s*([^;"}]+)))re");
    for (const fs::path& drawing : ShippedDrawings()) {
        SCOPED_TRACE(drawing.filename().string());
        const std::string text = std::regex_replace(ToolTest::ReadText(drawing), prose, "");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), paint); it != std::sregex_iterator(); ++it) {
            std::string value = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            // Group 2 can end in blanks, as in "#3d3553 ;". For a value with nothing else in it,
            // find_last_not_of gives npos, and adding 1 wraps to 0, so the whole text is erased.
            value.erase(value.find_last_not_of(" \t") + 1);
            std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
            // none and url(...) are not colours. A gradient reached through url(...) is still
            // checked by the stop-color of its stops.
            if (value == "none" || value.rfind("url(", 0) == 0 || (*it).str().find("-opacity") != std::string::npos) {
                continue;
            }
            EXPECT_TRUE(palette.count(value) == 1) << (*it).str();
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), width); it != std::sregex_iterator(); ++it) {
            const std::string value = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            // strtod reads the leading number, so "4px" counts as 4, and text without a number
            // gives 0 and fails. The width is taken as written, without any scaling from a
            // transform.
            EXPECT_GE(std::strtod(value.c_str(), nullptr), 4.0) << (*it).str();
        }
    }
}
} // namespace
