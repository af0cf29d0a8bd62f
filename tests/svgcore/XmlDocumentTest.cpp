/*
 * Tests the XML parser at its edges: the nesting limit, the decoding of references in attributes,
 * and the handling of very deep trees. Documents are built as text and parsed, and refusals are
 * checked by their exact messages, including the line number, so a reworded message fails here
 * too.
 */
#include "svgcore/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The outermost <g> is the root and counts as a level: Nested(2) is "<g><g></g></g>".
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
    // A document exactly at the limit must still pass; only one level more is refused.
    EXPECT_NO_THROW(SvgCore::ParseXml(Nested(SvgCore::MAX_XML_DEPTH)));
    try {
        // With the limit lowered to 3, <svg>, <g> and <g> fill levels 1 to 3, and <rect/> on the
        // fourth line is the first element too deep.
        SvgCore::ParseXml("<svg>\n<g>\n<g>\n<rect/>\n</g></g></svg>", 3);
        ADD_FAILURE() << "the document was not refused";
    } catch (const SvgCore::XmlDepthError& error) {
        EXPECT_STREQ(error.what(),
                     "<rect> (line 4): elements are nested more than 3 levels deep; a drawing may nest at most 3");
    }
}

TEST(XmlDocument, DecodesAttributeReferencesAndRefusesCharacterReferencesToNoCharacter)
{
    struct Case
    {
        const char* m_Name;
        std::string m_Value;    // as written in the attribute
        std::string m_Expected; // the decoded value, or the error message
        bool m_Refused;
    };
    // Expected characters are UTF-8 bytes: &#xe9; becomes two bytes and &#x1F600; four. The
    // refused values are well formed as text around the reference, so the reference alone causes
    // the error.
    const Case cases[] = {
        {"predefined entities", "&lt;&gt;&amp;&quot;&apos;", "<>&\"'", false},
        {"decimal and hexadecimal characters", "&#65;&#x42;&#X43;&#xe9;&#x1F600;", "ABC\xC3\xA9\xF0\x9F\x98\x80", false},
        {"a document type's entity stays as written", "&palette;", "&palette;", false},
        {"a lone ampersand stays as written", "a & b", "a & b", false},
        {"not a number", "&#xZZ;", "not well-formed XML at line 2: \"&#xZZ;\" is not a character reference", true},
        {"no digits", "&#;", "not well-formed XML at line 2: \"&#;\" is not a character reference", true},
        {"NUL", "&#0;", "not well-formed XML at line 2: \"&#0;\" is not a character reference", true},
        {"a surrogate", "&#xD800;", "not well-formed XML at line 2: \"&#xD800;\" is not a character reference", true},
        {"past Unicode", "&#x110000;", "not well-formed XML at line 2: \"&#x110000;\" is not a character reference",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const std::string text = "<svg>\n<rect fill=\"" + c.m_Value + "\"/></svg>";
        try {
            const SvgCore::XmlElement root = SvgCore::ParseXml(text);
            // Reached only when parsing did not throw, so a case that should be refused fails
            // here.
            ASSERT_FALSE(c.m_Refused) << "the document was not refused";
            ASSERT_EQ(root.m_Children.size(), 1u);
            EXPECT_EQ(*root.m_Children[0].Attribute("fill"), c.m_Expected);
        } catch (const SvgCore::ToolError& error) {
            EXPECT_TRUE(c.m_Refused) << error.what();
            // m_Expected is a std::string, so this compares the texts and not two pointers.
            EXPECT_EQ(error.what(), c.m_Expected);
        }
    }
}

TEST(XmlDocument, FreesAndReplacesTreesOfAnyDepthWithoutRecursion)
{
    // Deep enough to overflow the stack if freeing recursed once per level.
    constexpr int DEPTH = 300000;
    // The depth is passed as the limit too, so that the parser accepts the tree.
    SvgCore::XmlElement tree = SvgCore::ParseXml(Nested(DEPTH), DEPTH);
    // Starts at 1 for the root; the loop follows first children with a pointer, so counting needs
    // no recursion either.
    int depth = 1;
    for (const SvgCore::XmlElement* element = &tree; !element->m_Children.empty(); element = &element->m_Children[0]) {
        ++depth;
    }
    EXPECT_EQ(depth, DEPTH);
    // Assigning over a full tree makes the old one be freed, a different path from destruction at
    // the end of the scope.
    tree = SvgCore::ParseXml(Nested(DEPTH), DEPTH);
    // Moving must hand over the children and leave the source empty; both objects are then
    // destroyed when the test ends.
    SvgCore::XmlElement moved(std::move(tree));
    EXPECT_TRUE(tree.m_Children.empty());
    EXPECT_EQ(moved.m_Children.size(), 1u);
}
} // namespace
