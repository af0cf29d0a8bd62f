#pragma once
// Measurements of 16-bit clips shared by the synth tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace SynthTest {

/// One channel of an interleaved clip, as full-scale fractions.
inline std::vector<double> Channel(const std::vector<std::int16_t>& pcm, int channels, int channel)
{
    std::vector<double> out;
    for (std::size_t i = static_cast<std::size_t>(channel); i < pcm.size(); i += static_cast<std::size_t>(channels)) {
        out.push_back(pcm[i] / 32768.0);
    }
    return out;
}

inline double Db(double level)
{
    return 20.0 * std::log10(std::max(level, 1e-12));
}

inline double PeakDb(const std::vector<std::int16_t>& pcm)
{
    int peak = 0;
    for (std::int16_t sample : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return Db(peak / 32768.0);
}

inline double RmsDb(const std::vector<double>& samples, std::size_t first, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i) {
        sum += samples[i] * samples[i];
    }
    return Db(std::sqrt(sum / static_cast<double>(count)));
}

inline double Mean(const std::vector<double>& samples)
{
    double sum = 0.0;
    for (double sample : samples) {
        sum += sample;
    }
    return sum / static_cast<double>(samples.size());
}

/// Largest step between neighbouring samples in [first, last).
inline double LargestStep(const std::vector<double>& samples, std::size_t first, std::size_t last)
{
    double step = 0.0;
    for (std::size_t i = first + 1; i < last; ++i) {
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    }
    return step;
}

/// A fresh folder for the files of one test, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps concurrent runs of two builds apart.
        std::string name = "piecewise-synth-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" +
                           test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        m_Path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_Path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

} // namespace SynthTest
