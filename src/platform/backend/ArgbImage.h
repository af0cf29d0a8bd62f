#pragma once
/// A picture's pixels as ARGB8888 (0xAARRGGBB), rows from the top, read from
/// a file with as few copies as its format allows: a PNG with alpha or a
/// 32-bit picture is turned into ARGB in the decoder's own buffer, any other
/// format is converted once.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace Engine {

class ArgbImage {
public:
    /// Reads a picture file; Empty() when it cannot be read, with SDL's reason in SDL_GetError().
    static ArgbImage Load(const std::filesystem::path& file);

    bool Empty() const { return !m_Surface; }
    int Width() const;
    int Height() const;
    /// The first pixel; rows are Pitch() bytes apart. Valid while this image lives.
    const void* Pixels() const;
    int Pitch() const;
    /// The pixels packed row after row.
    std::vector<std::uint32_t> Packed() const;

private:
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const;
    };
    /// Its pixels are ARGB8888 whatever its format says (an ABGR picture is swapped in place).
    std::unique_ptr<SDL_Surface, FreeSurface> m_Surface;
};

} // namespace Engine
