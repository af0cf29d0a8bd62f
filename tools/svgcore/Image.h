#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>

namespace SvgCore
{
/// A pixel rectangle: x to the right, y down from the top left corner of
/// the image or viewport it lies in.
struct PixelBox
{
    int m_Left = 0;   ///< first column
    int m_Top = 0;    ///< first row
    int m_Width = 0;  ///< columns
    int m_Height = 0; ///< rows

    /// True when the box covers no pixel.
    bool Empty() const { return m_Width <= 0 || m_Height <= 0; }
    /// The smallest box holding both; an empty box adds nothing.
    PixelBox United(const PixelBox& other) const;
};

/// An owned cairo image surface in premultiplied ARGB32, the form both
/// librsvg and cairo's PNG reader and writer use.
class Image
{
public:
    /// An image with no pixels.
    Image() = default;
    /// A transparent image of the given size (each side at least 1). Throws
    /// ToolError when cairo cannot make it.
    Image(int width, int height);
    /// Releases the surface.
    ~Image();
    /// Takes the other image's surface, leaving it with no pixels.
    Image(Image&& other) noexcept;
    /// Releases this surface and takes the other's, leaving it with no pixels.
    Image& operator=(Image&& other) noexcept;
    /// Images are moved, never copied by accident (use Cropped for a copy).
    Image(const Image&) = delete;
    /// Images are moved, never copied by accident.
    Image& operator=(const Image&) = delete;

    /// Columns.
    int Width() const { return m_Width; }
    /// Rows.
    int Height() const { return m_Height; }
    /// The surface, for drawing with cairo; null for an image with no pixels.
    cairo_surface_t* Surface() const { return m_Surface; }
    /// The premultiplied pixel at (x, y); flush the surface after cairo drew on it.
    std::uint32_t Pixel(int x, int y) const;
    /// Alpha 0..255 of the pixel at (x, y).
    int Alpha(int x, int y) const { return static_cast<int>(Pixel(x, y) >> 24); }
    /// Writable row `y`, for building images pixel by pixel.
    std::uint32_t* Row(int y);
    /// Read-only row `y`.
    const std::uint32_t* Row(int y) const;
    /// The box of pixels with any alpha, relative to this image; empty when all are transparent.
    PixelBox InkBox() const;
    /// A copy of the pixels inside `box` (relative to this image, wholly inside it).
    Image Cropped(const PixelBox& box) const;
    /// Writes the image as PNG; throws ToolError naming the file on failure.
    void WritePng(const std::filesystem::path& file) const;
    /// Reads a PNG; throws ToolError naming the file when it is not one.
    static Image ReadPng(const std::filesystem::path& file);

private:
    explicit Image(cairo_surface_t* surface);

    cairo_surface_t* m_Surface = nullptr;
    int m_Width = 0;
    int m_Height = 0;
};
} // namespace SvgCore
