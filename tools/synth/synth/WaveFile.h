#pragma once
/// Writing clips as 16-bit PCM WAV files.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "synth/Renderer.h"

namespace Synth {

/// A clip that could not be written; the message names the file.
class WaveError : public std::runtime_error {
public:
    /// Takes the whole message.
    using std::runtime_error::runtime_error;
};

/// The clip's samples rounded to 16 bits, clamped to the format's range.
std::vector<std::int16_t> ToPcm16(const Clip& clip);

/// Writes the clip as a 16-bit PCM WAV at SAMPLE_RATE, making missing
/// folders. The file appears whole or not at all: it is written beside its
/// place and then renamed over it. Throws WaveError.
void WriteWave(const std::filesystem::path& path, const Clip& clip);

} // namespace Synth
