/*
 * Decodes a picture with SDL_image and owns the resulting surface, whose pixels read as
 * 0xAARRGGBB. Load picks one of three ways by the decoded format: keep it, swap it in place or
 * convert it. The other methods only read the surface and give 0, null or an empty list when there
 * is none.
 */
#include "platform/backend/ArgbImage.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

namespace Engine {

void ArgbImage::FreeSurface::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

ArgbImage ArgbImage::Load(const std::filesystem::path& file)
{
    ArgbImage image;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
        return image;
    const Uint32 format = loaded->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888) {
        image.m_Surface.reset(loaded);
    } else if (format == SDL_PIXELFORMAT_ABGR8888) {
        // What the PNG decoder gives for a picture with alpha: swapping red
        // and blue where it stands spares a second copy of the picture.
        SDL_LockSurface(loaded);
        for (int y = 0; y < loaded->h; ++y) {
            // The pitch counts bytes and may include padding, so the step is made on a byte
            // pointer before the cast.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(loaded->pixels) + static_cast<std::ptrdiff_t>(y) * loaded->pitch);
            for (int x = 0; x < loaded->w; ++x) {
                const std::uint32_t pixel = row[x];
                // Alpha and green stay, red and blue change places: 0x80112233 becomes 0x80332211.
                row[x] = (pixel & 0xff00ff00u) | ((pixel & 0xffu) << 16) | ((pixel >> 16) & 0xffu);
            }
        }
        SDL_UnlockSurface(loaded);
        image.m_Surface.reset(loaded);
    } else {
        // A failed conversion gives null and so an empty image; the decoded surface is freed
        // either way.
        image.m_Surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
        SDL_FreeSurface(loaded);
    }
    return image;
}

int ArgbImage::Width() const
{
    return m_Surface ? m_Surface->w : 0;
}

int ArgbImage::Height() const
{
    return m_Surface ? m_Surface->h : 0;
}

const void* ArgbImage::Pixels() const
{
    return m_Surface ? m_Surface->pixels : nullptr;
}

int ArgbImage::Pitch() const
{
    return m_Surface ? m_Surface->pitch : 0;
}

std::vector<std::uint32_t> ArgbImage::Packed() const
{
    if (!m_Surface)
        return {};
    std::vector<std::uint32_t> pixels(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
    for (int y = 0; y < Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(Pixels()) + static_cast<std::ptrdiff_t>(y) * Pitch());
        // Copies Width() pixels of each row and so leaves out any padding.
        std::copy(row, row + Width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * Width());
    }
    return pixels;
}

} // namespace Engine
