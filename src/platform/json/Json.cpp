#include "platform/json/Json.h"

namespace Engine::Json {

std::string Write(const Value& value)
{
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

ParseResult Parse(std::string_view text)
{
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
