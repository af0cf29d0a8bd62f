// Clips are written as standard 16-bit PCM WAV files, whole or not at all.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SoundChecks.h"
#include "synth/WaveFile.h"

namespace {

using namespace SynthTest;

// A file that cannot be opened gives an empty vector, which the caller's size check then reports.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<unsigned char>& bytes, std::size_t at)
{
    // WAV numbers are stored lowest byte first: 44 AC 00 00 in hex is 0x44 + 0xAC00 = 44100. The
    // top byte is made unsigned before its shift, because 0x80 or more shifted by 24 does not fit
    // a signed int. The caller must make sure four bytes are there.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t U16(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::string Tag(const std::vector<unsigned char>& bytes, std::size_t at)
{
    // Chunk names are four characters with no terminator, so the length has to be given.
    return std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
}

TEST(WaveFileTest, SamplesAreRoundedAndClampedTo16Bits)
{
    Synth::Clip clip;
    clip.m_Channels = 1;
    clip.m_Samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, 1.0f / 32767.0f * 0.49f};
    // Full scale is 32767, so 0.5 becomes 16383.5 and rounds away from zero to 16384, and -1.0
    // gives -32767. Only a value beyond full scale reaches -32768: -1.5 is clamped there. The last
    // sample is 0.49 of a step and rounds to 0.
    const std::vector<std::int16_t> expected = {0, 16384, -16384, 32767, -32767, 32767, -32768, 0};
    EXPECT_EQ(Synth::ToPcm16(clip), expected);
}

TEST(WaveFileTest, WritesAStandardHeaderAndTheSamples)
{
    const struct {
        int m_Channels;
        std::vector<float> m_Samples;
    } clips[] = {{1, {0.25f, -0.25f, 0.0f}}, {2, {0.1f, -0.1f, 0.2f, -0.2f}}};

    ScratchFolder folder;
    for (const auto& source : clips) {
        SCOPED_TRACE(std::to_string(source.m_Channels) + " channels");
        Synth::Clip clip;
        clip.m_Channels = source.m_Channels;
        clip.m_Samples = source.m_Samples;
        // Neither folder exists for the first clip, so WriteWave has to make both. The second clip
        // goes to the same path and must replace the first.
        const auto path = folder.Path() / "made" / "on demand" / "clip.wav";
        Synth::WriteWave(path, clip);

        const std::vector<unsigned char> bytes = ReadBytes(path);
        const std::uint32_t dataBytes = static_cast<std::uint32_t>(source.m_Samples.size() * 2);
        // The header takes 44 bytes and each sample 2, so three mono samples make 50. A wrong size
        // stops the test before the fixed offsets below are read.
        ASSERT_EQ(bytes.size(), 44 + dataBytes);
        EXPECT_EQ(Tag(bytes, 0), "RIFF");
        // The RIFF size leaves out the 8 bytes of its own tag and size field: 42 for that 50-byte
        // file.
        EXPECT_EQ(U32(bytes, 4), 36 + dataBytes);
        EXPECT_EQ(Tag(bytes, 8), "WAVE");
        EXPECT_EQ(Tag(bytes, 12), "fmt ");
        EXPECT_EQ(U32(bytes, 16), 16u);
        EXPECT_EQ(U16(bytes, 20), 1) << "PCM";
        EXPECT_EQ(U16(bytes, 22), source.m_Channels);
        EXPECT_EQ(U32(bytes, 24), 44100u);
        // Bytes per second: 88200 for mono and 176400 for stereo. A player relies on this and on
        // the frame size that follows it.
        EXPECT_EQ(U32(bytes, 28), 44100u * 2 * static_cast<std::uint32_t>(source.m_Channels));
        EXPECT_EQ(U16(bytes, 32), 2 * source.m_Channels);
        EXPECT_EQ(U16(bytes, 34), 16);
        EXPECT_EQ(Tag(bytes, 36), "data");
        EXPECT_EQ(U32(bytes, 40), dataBytes);
        const std::vector<std::int16_t> pcm = Synth::ToPcm16(clip);
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            // U16 gives an unsigned value, and the cast back restores the sign of samples below
            // zero.
            EXPECT_EQ(static_cast<std::int16_t>(U16(bytes, 44 + 2 * i)), pcm[i]) << "sample " << i;
        }
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "made" / "on demand" / "clip.wav.part"));
    }
}

TEST(WaveFileTest, UnwritablePlaceIsReportedAndLeavesNoFile)
{
    ScratchFolder folder;
    // A folder standing where the file should go cannot be replaced by it.
    const auto path = folder.Path() / "taken.wav";
    // The inner folder keeps the target from being empty, and its survival shows that nothing was
    // cleared to make room.
    std::filesystem::create_directories(path / "inside");
    Synth::Clip clip;
    clip.m_Channels = 1;
    clip.m_Samples = {0.5f};
    try {
        Synth::WriteWave(path, clip);
        ADD_FAILURE() << "accepted";
    } catch (const Synth::WaveError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(path.string() + ": ", 0), 0u) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
    // The failed write must also remove what it had put beside the target.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "taken.wav.part"));
}

} // namespace
