/*
 * Converts a clip to 16-bit PCM and stores it as a WAV file. The whole file is built in memory,
 * header first, then written under a temporary name and renamed, so the target path never shows a
 * half-written file.
 */
#include "synth/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace Synth {

namespace {

// Low byte first, as RIFF requires: 0x1234 is stored as 34 12.
void PutU16(std::vector<char>& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(std::vector<char>& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Copies exactly four characters, without a terminator.
void PutTag(std::vector<char>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

std::vector<std::int16_t> ToPcm16(const Clip& clip)
{
    std::vector<std::int16_t> pcm(clip.m_Samples.size());
    std::transform(clip.m_Samples.begin(), clip.m_Samples.end(), pcm.begin(), [](float sample) {
        // Full scale is 32767 both ways, so 1 and -1 become 32767 and -32767. Clamping precedes
        // the cast because an out-of-range conversion is undefined.
        const double scaled = std::round(static_cast<double>(sample) * 32767.0);
        return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
    });
    return pcm;
}

void WriteWave(const std::filesystem::path& path, const Clip& clip)
{
    const std::vector<std::int16_t> pcm = ToPcm16(clip);
    const auto channels = static_cast<std::uint32_t>(clip.m_Channels);
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);

    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out its own 8-byte start: 44 header bytes minus 8 is 36.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);
    PutU16(bytes, channels);
    PutU32(bytes, SAMPLE_RATE);
    PutU32(bytes, SAMPLE_RATE * channels * 2);
    PutU16(bytes, channels * 2);
    PutU16(bytes, 16);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (std::int16_t sample : pcm) {
        PutU16(bytes, static_cast<std::uint16_t>(sample));
    }

    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            throw WaveError(path.string() + ": cannot make its folder: " + error.message());
        }
    }
    // The temporary file lies in the target's folder, so the rename need not cross file systems.
    std::filesystem::path partial = path;
    partial += ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last bytes, so the check below also catches a failure there.
        file.close();
        if (!file) {
            std::filesystem::remove(partial, error);
            throw WaveError(path.string() + ": cannot write the file");
        }
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw WaveError(path.string() + ": cannot put the file in place: " + error.message());
    }
}

} // namespace Synth
