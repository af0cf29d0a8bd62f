#include "platform/json/Json.h"

#include <fmt/format.h>

namespace Engine::Json {

namespace {

/// Where `offset` of `text` stands, as "line L, column C" counted from 1 (a
/// column counts bytes, as the library's own messages do).
std::string LineAndColumn(std::string_view text, size_t offset)
{
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t at = 0; at < offset; ++at)
        if (text[at] == '\n') {
            ++line;
            lineStart = at + 1;
        }
    return fmt::format("line {}, column {}", line, offset - lineStart + 1);
}

/// The offset of the first '[' or '{' that opens a level beyond MAX_DEPTH, or
/// npos. Brackets inside strings do not count. On JSON text this is exactly the
/// nesting the library would build, and it needs no stack of its own.
size_t FirstTooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > MAX_DEPTH)
                return at;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::string Write(const Value& value)
{
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

ParseResult Parse(std::string_view text)
{
    if (const size_t tooDeep = FirstTooDeep(text); tooDeep != std::string_view::npos)
        return {std::nullopt, fmt::format("nested deeper than {} levels at {}", MAX_DEPTH, LineAndColumn(text, tooDeep))};
    try {
        return {Value::parse(text), {}};
    } catch (const Value::exception& error) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string message = error.what();
        if (!message.empty() && message.front() == '[') {
            const size_t end = message.find("] ");
            if (end != std::string::npos)
                message.erase(0, end + 2);
        }
        return {std::nullopt, std::move(message)};
    }
}

} // namespace Engine::Json
