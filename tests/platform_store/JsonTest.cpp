/*
 * Checks the JSON reader and writer against exact text: compact output in insertion order,
 * unchanged text after reading and writing, error messages with line and column, and a limit on
 * nesting. Parse reports failure through its result, with either a value or an error message, and
 * the tests look at both sides. Several expected places are counted by hand from the input, so
 * editing a text moves them.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

namespace {

using Engine::Json::Parse;
using Engine::Json::Value;
using Engine::Json::Write;

TEST(JsonTest, WritesCompactlyInInsertionOrder)
{
    Value record = Value::object();
    record["current_normal_level"] = 3;
    record["money"] = 74;
    record["current_level_hints"] = Value::object();
    // Keys that look like numbers keep the order in which they were set; sorted as text, "10"
    // would come before "2".
    record["current_level_hints"]["2"] = 1;
    record["current_level_hints"]["10"] = 2;
    // The first index creates the missing member and the second turns it into an object, so no
    // explicit object is needed.
    record["current_pieces_completed"]["3"] = Value::array({"12", "7"});
    record["zero"] = 0;
    record["negative"] = -5;
    record["large"] = 4000000000LL;
    record["half"] = 0.5;
    record["text"] = "a \"quoted\" line\n";
    record["empty"] = Value::array();
    EXPECT_EQ(Write(record), "{\"current_normal_level\":3,\"money\":74,\"current_level_hints\":{\"2\":1,\"10\":2},"
                             "\"current_pieces_completed\":{\"3\":[\"12\",\"7\"]},\"zero\":0,\"negative\":-5,"
                             "\"large\":4000000000,\"half\":0.5,\"text\":\"a \\\"quoted\\\" line\\n\",\"empty\":[]}");
}

TEST(JsonTest, ReadingAndWritingAgainKeepsTheText)
{
    // Both texts are already compact, so they can be compared byte for byte. In the second, "z"
    // stands before "a" to show that reading does not sort members.
    const std::string texts[] = {
        R"({"current_normal_level":3,"current_special_level":3,"last_level_clicked":3,"money":74,"current_level_hints":{"1":1,"2":1,"3":2},"current_pieces_completed":{"3":["12","7","15"]},"total_item":{"1":20,"2":24,"3":30}})",
        R"({"z":1,"a":{"y":[],"b":{}},"m":-2147483648})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Engine::Json::ParseResult result = Parse(text);
        ASSERT_TRUE(result.value) << result.error;
        EXPECT_TRUE(result.error.empty());
        EXPECT_EQ(Write(*result.value), text);
    }
    const Engine::Json::ParseResult spaced = Parse(" {\n \"b\" : 1 ,\t\"a\" : [ 2 ] }\n");
    ASSERT_TRUE(spaced.value) << spaced.error;
    EXPECT_EQ(Write(*spaced.value), R"({"b":1,"a":[2]})");
    EXPECT_TRUE(spaced.value->at("b").is_number_integer());
}

TEST(JsonTest, TextThatIsNotJsonGivesAMessageAndNoValue)
{
    struct Case {
        const char* name;
        std::string text;
        const char* where;
    };
    // Columns count from 1. Where the text ends too soon, the place is one past its end:
    // {"money":5 has 10 characters, so column 11. Otherwise it is the offending character, such as
    // the brace after the trailing comma at 12.
    const Case cases[] = {
        {"empty", "", "line 1, column 1"},
        {"unclosed object", "{\"money\":5", "line 1, column 11"},
        {"trailing comma", "{\"money\":5,}", "line 1, column 12"},
        {"missing comma", "[1 2]", "line 1, column 4"},
        {"text after the value", "{} x", "line 1, column 4"},
        {"bad literal", "tru", "line 1, column 4"},
        {"bad escape", "\"\\x\"", "line 1, column 3"},
        {"error on a later line", "{\n\"a\":\n}", "line 3, column 1"},
        {"string that is not UTF-8", "\"\xff\"", "line 1, column 2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Engine::Json::ParseResult result = Parse(test.text);
        EXPECT_FALSE(result.value);
        EXPECT_NE(result.error.find(test.where), std::string::npos) << result.error;
        // The library's own message prefix must not reach the caller.
        EXPECT_EQ(result.error.find("json.exception"), std::string::npos) << result.error;
    }
}

TEST(JsonTest, WritingBytesThatAreNotUtf8DoesNotThrow)
{
    // The literal is split because the "b" would otherwise be read as part of the hex escape. The
    // stray byte is written as U+FFFD, in UTF-8 the bytes EF BF BD.
    const Value text = std::string("a\xff" "b");
    EXPECT_EQ(Write(text), "\"a\xEF\xBF\xBD" "b\"");
}

/// `depth` arrays, each the only element of the one around it.
std::string NestedArrays(int depth)
{
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

/// `depth` objects, each the member "a" of the one around it.
std::string NestedObjects(int depth)
{
    // Depth has to be at least 1, as the innermost {} is a level itself: depth 3 gives
    // {"a":{"a":{}}}.
    std::string text;
    for (int level = 1; level < depth; ++level)
        text += "{\"a\":";
    text += "{}";
    text += std::string(static_cast<size_t>(depth - 1), '}');
    return text;
}

TEST(JsonTest, NestingIsReadUpToTheLimitAndRefusedBeyondIt)
{
    constexpr int LIMIT = Engine::Json::MAX_DEPTH;
    struct Case {
        const char* name;
        std::string text;
        /// Empty when the text reads.
        std::string error;
    };
    const Case cases[] = {
        {"arrays at the limit", NestedArrays(LIMIT), ""},
        {"objects at the limit", NestedObjects(LIMIT), ""},
        {"brackets inside strings do not nest", "[\"[[[[\\\"{{{{\"," + NestedArrays(LIMIT - 1) + "]", ""},
        {"arrays one beyond", NestedArrays(LIMIT + 1), "nested deeper than 256 levels at line 1, column 257"},
        {"objects one beyond", NestedObjects(LIMIT + 1), "nested deeper than 256 levels at line 1, column 1281"},
        {"a deep member on a later line", "{\n\"ok\":1,\n\"deep\":" + NestedArrays(300000) + "}",
            "nested deeper than 256 levels at line 3, column 263"},
        {"unclosed and deep", std::string(300000, '['), "nested deeper than 256 levels at line 1, column 257"},
    };
    // Texts 300000 deep have to be refused on the way down, since recursing through them could
    // exhaust the stack.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Engine::Json::ParseResult result = Parse(test.text);
        EXPECT_EQ(result.error, test.error);
        EXPECT_EQ(result.value.has_value(), test.error.empty());
        if (result.value) {
            EXPECT_EQ(Write(*result.value), test.text) << "a value at the limit is written back whole";
        }
    }
}

} // namespace
