#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>

namespace UiArt
{
/// An owned cairo image surface in premultiplied ARGB32, the form librsvg
/// renders into and cairo writes as PNG.
class Bitmap
{
public:
    /// A bitmap with no pixels.
    Bitmap() = default;
    /// A transparent bitmap of `width` x `height` pixels (each at least 1).
    /// Throws UiArtError when cairo cannot make it.
    Bitmap(int width, int height);
    /// Releases the surface.
    ~Bitmap();
    /// Takes the other's surface, leaving it with no pixels.
    Bitmap(Bitmap&& other) noexcept;
    /// Releases this surface and takes the other's, leaving it with no pixels.
    Bitmap& operator=(Bitmap&& other) noexcept;
    /// Bitmaps are moved, never copied.
    Bitmap(const Bitmap&) = delete;
    /// Bitmaps are moved, never copied.
    Bitmap& operator=(const Bitmap&) = delete;

    /// Columns.
    int Width() const { return m_Width; }
    /// Rows.
    int Height() const { return m_Height; }
    /// The surface to draw on with cairo; null for a bitmap with no pixels.
    cairo_surface_t* Surface() const { return m_Surface; }
    /// The premultiplied ARGB pixel at (x, y), inside the bitmap.
    std::uint32_t Pixel(int x, int y) const;
    /// True when no pixel has any alpha.
    bool IsBlank() const;
    /// Writes the bitmap as PNG to `file`; throws UiArtError naming the file on failure.
    void WritePng(const std::filesystem::path& file) const;
    /// Reads a PNG; throws UiArtError naming the file when it is not one.
    static Bitmap ReadPng(const std::filesystem::path& file);

private:
    explicit Bitmap(cairo_surface_t* surface);

    cairo_surface_t* m_Surface = nullptr;
    int m_Width = 0;
    int m_Height = 0;
};
} // namespace UiArt
