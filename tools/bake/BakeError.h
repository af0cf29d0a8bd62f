#pragma once

#include <stdexcept>
#include <string>

namespace Bake
{
/// A drawing the baker refuses, or an output it cannot write. The message is
/// complete and meant for the person who made the drawing.
class BakeError : public std::runtime_error
{
public:
    /// Makes an error carrying `message` as it will be shown.
    explicit BakeError(const std::string& message) : std::runtime_error(message) {}
};
} // namespace Bake
