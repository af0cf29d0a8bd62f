#pragma once
/// Reading and writing JSON texts: compact output, members kept in the order
/// they were added, and errors returned as messages instead of exceptions.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine::Json {

/// A JSON value whose objects keep their members in insertion order. Integers
/// stay integers (written with no fraction or exponent); doubles stay doubles.
using Value = nlohmann::ordered_json;

/// Deepest nesting of arrays and objects that Parse() accepts. Every text the
/// game reads nests a few levels; the limit keeps the writer, copies and
/// comparisons, which recurse once per level, well inside the stack.
inline constexpr int MAX_DEPTH = 256;

/// What Parse() found: the value, or a message saying what is wrong and where.
struct ParseResult {
    /// The value read; empty when the text is not JSON or nests too deep.
    std::optional<Value> value;
    /// Empty when `value` is set; otherwise for example
    /// "parse error at line 1, column 9: syntax error while parsing object ..."
    /// or "nested deeper than 256 levels at line 1, column 257".
    std::string error;
};

/// Writes `value` with no spaces or line breaks. Never throws: bytes in strings
/// that are not UTF-8 are written as U+FFFD, and NaN or infinite doubles as null.
std::string Write(const Value& value);

/// Reads one JSON value making up the whole of `text` (surrounding white space
/// allowed). A text whose arrays and objects nest deeper than MAX_DEPTH is
/// refused before any value is built. Never throws.
ParseResult Parse(std::string_view text);

} // namespace Engine::Json
