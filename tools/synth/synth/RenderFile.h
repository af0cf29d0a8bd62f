#pragma once
/// The whole job of the program: recipe file in, WAV file out.

#include <filesystem>

namespace Synth {

/// Facts of a written clip, measured on its 16-bit samples.
struct ClipSummary {
    /// 1 or 2.
    int m_Channels = 0;
    /// Length of the clip.
    double m_DurationSeconds = 0.0;
    /// Highest sample, dBFS.
    double m_PeakDb = 0.0;
    /// RMS over all channels, dBFS.
    double m_RmsDb = 0.0;
};

/// Reads the recipe, renders it and writes the WAV. On any failure nothing
/// is written, and RecipeError or WaveError tells what went wrong.
ClipSummary RenderFile(const std::filesystem::path& recipePath, const std::filesystem::path& outputPath);

} // namespace Synth
