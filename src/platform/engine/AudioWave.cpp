/*
 * Finds a WAV file's duration by loading it through SDL and dividing its frame count by its sample
 * rate.
 */
#include "platform/engine/AudioWave.h"

#include <SDL.h>

namespace Engine {

std::optional<float> ReadWaveLengthSeconds(const std::filesystem::path& file, std::string& error)
{
    SDL_AudioSpec waveFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &waveFormat, &buffer, &length)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SDL_FreeWAV(buffer);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(waveFormat.format) / 8) * waveFormat.channels;
    if (bytesPerFrame <= 0 || waveFormat.freq <= 0) {
        error = "no audio format";
        return std::nullopt;
    }
    // 176400 bytes of 16-bit stereo at 44100 Hz are 4 bytes a frame, so 44100 frames or 1 second.
    return static_cast<float>(static_cast<double>(length / static_cast<Uint32>(bytesPerFrame)) / waveFormat.freq);
}

} // namespace Engine
