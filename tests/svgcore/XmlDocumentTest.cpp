#include "svgcore/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<g>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</g>";
    }
    return text;
}

TEST(XmlDocument, RefusesNestingPastTheLimitAndNamesTheLine)
{
    EXPECT_NO_THROW(SvgCore::ParseXml(Nested(SvgCore::MAX_XML_DEPTH)));
    try {
        SvgCore::ParseXml("<svg>\n<g>\n<g>\n<rect/>\n</g></g></svg>", 3);
        ADD_FAILURE() << "the document was not refused";
    } catch (const SvgCore::XmlDepthError& error) {
        EXPECT_STREQ(error.what(),
                     "<rect> (line 4): elements are nested more than 3 levels deep; a drawing may nest at most 3");
    }
}

TEST(XmlDocument, FreesAndReplacesTreesOfAnyDepthWithoutRecursion)
{
    // Deep enough to overflow the stack if freeing recursed once per level.
    constexpr int DEPTH = 300000;
    SvgCore::XmlElement tree = SvgCore::ParseXml(Nested(DEPTH), DEPTH);
    int depth = 1;
    for (const SvgCore::XmlElement* element = &tree; !element->m_Children.empty(); element = &element->m_Children[0]) {
        ++depth;
    }
    EXPECT_EQ(depth, DEPTH);
    tree = SvgCore::ParseXml(Nested(DEPTH), DEPTH);
    SvgCore::XmlElement moved(std::move(tree));
    EXPECT_TRUE(tree.m_Children.empty());
    EXPECT_EQ(moved.m_Children.size(), 1u);
}
} // namespace
