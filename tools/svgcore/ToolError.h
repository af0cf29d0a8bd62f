#pragma once

#include <stdexcept>
#include <string>

namespace SvgCore
{
/// A drawing a tool refuses, or an output it cannot write. The message is
/// complete and meant for the person who made the drawing. Everything in
/// this library throws it, so a tool catches one type.
class ToolError : public std::runtime_error
{
public:
    /// Makes an error carrying `message` as it will be shown.
    explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};
} // namespace SvgCore
