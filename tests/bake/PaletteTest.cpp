/*
 * Runs Bake::ColoursUsed over small SVG snippets and compares the whole returned list, so a colour
 * that is missing, extra or out of order fails its case.
 */
#include "Palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(Palette, FindsColoursInAttributesStylesAndStyleSheets)
{
    struct Case
    {
        const char* m_Name;
        std::string m_Text;
        // Colours are expected as lower-case six-digit hex in ascending order, not in order of
        // appearance: #FFF, #3d3553 and #Ab12cD come back as #3d3553, #ab12cd, #ffffff, and
        // rgb(255, 0, 16) as #ff0010.
        std::vector<std::string> m_Expected;
    };
    const Case cases[] = {
        {"attributes, short and long hex, any case", R"svg(<rect fill="#FFF" stroke="#3d3553"/><stop stop-color="#Ab12cD"/>)svg",
         {"#3d3553", "#ab12cd", "#ffffff"}},
        {"style attribute and style sheet", R"svg(<style>.ink { stroke: #3d3553; } .a{fill:#f4775f}</style><g style="fill: #ffd166;opacity:1"/>)svg",
         {"#3d3553", "#f4775f", "#ffd166"}},
        {"rgb() and named colours", R"svg(<rect fill="rgb(255, 0, 16)"/><rect stroke="white"/><rect fill="black"/>)svg",
         {"#000000", "#ff0010", "#ffffff"}},
        {"references, none and look-alike names are not colours",
         R"svg(<rect fill="url(#fade)" stroke="none"/><rect fill="#fade"/><rect fill-opacity="0.5"/><rect id="fill" data-fill="#123456"/>)svg",
         {}},
        {"repeats count once", R"svg(<rect fill="#ffd166"/><rect fill="#FFD166"/><rect stroke="#ffd166"/>)svg", {"#ffd166"}},
        {"a property cut off at the end of the text", "<rect fill=", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        EXPECT_EQ(Bake::ColoursUsed(c.m_Text), c.m_Expected);
    }
}
} // namespace
