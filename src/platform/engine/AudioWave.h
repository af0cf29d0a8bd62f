#pragma once
/// Facts about WAV files read without a sound device, for outputs that do not
/// decode for playing (the headless output, a closed mixer).

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

/// The duration in seconds of a WAV file, or nullopt with `error` set when the
/// file is missing or not a WAV that SDL can read.
std::optional<float> ReadWaveLengthSeconds(const std::filesystem::path& file, std::string& error);

} // namespace Engine
