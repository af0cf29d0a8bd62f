#pragma once

#include <stdexcept>
#include <string>

namespace UiArt
{
/// A drawing the interface baker refuses, or an output it cannot write. The
/// message is complete, names the file, and is meant for the artist.
class UiArtError : public std::runtime_error
{
public:
    /// Makes an error carrying `message` as it will be shown.
    explicit UiArtError(const std::string& message) : std::runtime_error(message) {}
};
} // namespace UiArt
