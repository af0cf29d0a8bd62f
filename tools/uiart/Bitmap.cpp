/*
 * Wraps a cairo image surface so that exactly one object owns it, and moves it to and from PNG
 * files. Both ways of making a bitmap with pixels go through the private constructor, which keeps
 * a surface only if cairo reports success, so a null surface is the one sign of failure callers
 * test.
 */
#include "Bitmap.h"

#include "UiArtError.h"

#include <algorithm>
#include <string>
#include <utility>

namespace UiArt
{
Bitmap::Bitmap(int width, int height)
    : Bitmap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)))
{
    // Null here means the delegated constructor has already released the surface cairo refused.
    if (m_Surface == nullptr) {
        throw UiArtError("cannot make a bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels");
    }
}

Bitmap::Bitmap(cairo_surface_t* surface)
{
    // Cairo reports failure through a surface in an error state, not a null pointer, and that
    // surface is still handed to destroy.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    m_Surface = surface;
    m_Width = cairo_image_surface_get_width(surface);
    m_Height = cairo_image_surface_get_height(surface);
}

Bitmap::~Bitmap()
{
    if (m_Surface != nullptr) {
        cairo_surface_destroy(m_Surface);
    }
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : m_Surface(std::exchange(other.m_Surface, nullptr))
    , m_Width(std::exchange(other.m_Width, 0))
    , m_Height(std::exchange(other.m_Height, 0))
{
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this != &other) {
        if (m_Surface != nullptr) {
            cairo_surface_destroy(m_Surface);
        }
        m_Surface = std::exchange(other.m_Surface, nullptr);
        m_Width = std::exchange(other.m_Width, 0);
        m_Height = std::exchange(other.m_Height, 0);
    }
    return *this;
}

std::uint32_t Bitmap::Pixel(int x, int y) const
{
    // The stride counts bytes and may exceed four times the width, so the row is found in bytes
    // before the cast to pixels.
    const unsigned char* data = cairo_image_surface_get_data(m_Surface);
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_Surface));
    return row[x];
}

bool Bitmap::IsBlank() const
{
    if (m_Surface == nullptr) {
        return true;
    }
    // Pending cairo drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(m_Surface);
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            // Alpha is the top byte: 0x80402010 >> 24 gives 0x80, so that pixel counts as painted.
            if ((Pixel(x, y) >> 24) != 0) {
                return false;
            }
        }
    }
    return true;
}

void Bitmap::WritePng(const std::filesystem::path& file) const
{
    cairo_surface_flush(m_Surface);
    const cairo_status_t status = cairo_surface_write_to_png(m_Surface, file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw UiArtError("cannot write " + file.string() + ": " + cairo_status_to_string(status));
    }
}

Bitmap Bitmap::ReadPng(const std::filesystem::path& file)
{
    Bitmap bitmap(cairo_image_surface_create_from_png(file.c_str()));
    if (bitmap.m_Surface == nullptr) {
        throw UiArtError("cannot read " + file.string() + " as PNG");
    }
    return bitmap;
}
} // namespace UiArt
