/*
 * Holds pixels in a cairo surface with a single owner, and offers row access, cropping, ink
 * measuring and PNG reading and writing on top of it. Surfaces enter through the private
 * constructor, which turns a cairo failure into an image without pixels; the sized constructor and
 * ReadPng then turn that into a ToolError. Code that touches the pixels directly has to keep cairo
 * informed: flush before reading what cairo drew, mark dirty after writing.
 */
#include "svgcore/Image.h"

#include "svgcore/ToolError.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace SvgCore
{
PixelBox PixelBox::United(const PixelBox& other) const
{
    // Empty boxes are sorted out first, as a default box at (0, 0) would otherwise stretch the
    // result to the corner. {10, 10, 5, 5} with {20, 0, 4, 8} gives {10, 0, 14, 15}.
    if (other.Empty()) {
        return *this;
    }
    if (Empty()) {
        return other;
    }
    const int left = std::min(m_Left, other.m_Left);
    const int top = std::min(m_Top, other.m_Top);
    const int right = std::max(m_Left + m_Width, other.m_Left + other.m_Width);
    const int bottom = std::max(m_Top + m_Height, other.m_Top + other.m_Height);
    return {left, top, right - left, bottom - top};
}

Image::Image(int width, int height)
    : Image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)))
{
    // Sides below 1 were raised to 1, so 0 x 5 makes a 1 x 5 image; the message names the size
    // asked for.
    if (m_Surface == nullptr) {
        throw ToolError("cannot make an image of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels");
    }
}

// Takes a surface cairo made, or leaves the image without pixels (and the
// surface destroyed) when cairo could not make it.
Image::Image(cairo_surface_t* surface)
{
    // Cairo reports failure through the status of the surface it returns, not by a null pointer,
    // and even a failed surface may be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    m_Surface = surface;
    m_Width = cairo_image_surface_get_width(surface);
    m_Height = cairo_image_surface_get_height(surface);
}

Image::~Image()
{
    if (m_Surface != nullptr) {
        cairo_surface_destroy(m_Surface);
    }
}

Image::Image(Image&& other) noexcept
    : m_Surface(std::exchange(other.m_Surface, nullptr))
    , m_Width(std::exchange(other.m_Width, 0))
    , m_Height(std::exchange(other.m_Height, 0))
{
}

Image& Image::operator=(Image&& other) noexcept
{
    // Without this test, moving an image onto itself would destroy the surface it is about to
    // keep.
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

std::uint32_t* Image::Row(int y)
{
    unsigned char* data = cairo_image_surface_get_data(m_Surface);
    // Rows lie a stride apart, which may be more than 4 bytes per pixel. The wide type matters for
    // large images: row 20000 at a stride of 120000 is 2.4 billion bytes in, past the range of
    // int. `y` is not checked.
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_Surface));
}

const std::uint32_t* Image::Row(int y) const
{
    const unsigned char* data = cairo_image_surface_get_data(m_Surface);
    return reinterpret_cast<const std::uint32_t*>(data +
                                                  static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_Surface));
}

std::uint32_t Image::Pixel(int x, int y) const
{
    return Row(y)[x];
}

PixelBox Image::InkBox() const
{
    if (m_Surface == nullptr) {
        return {};
    }
    int left = m_Width;
    int right = -1;
    int top = m_Height;
    int bottom = -1;
    for (int y = 0; y < m_Height; ++y) {
        const std::uint32_t* row = Row(y);
        int first = -1;
        for (int x = 0; x < m_Width; ++x) {
            // Alpha is the top byte of the 32-bit pixel.
            if ((row[x] >> 24) != 0) {
                first = x;
                break;
            }
        }
        if (first < 0) {
            continue;
        }
        int last = first;
        // Searches back from the right edge and stops short of `first`, so a row with one inked
        // pixel keeps last equal to first.
        for (int x = m_Width - 1; x > first; --x) {
            if ((row[x] >> 24) != 0) {
                last = x;
                break;
            }
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        // Rows are visited downwards, so the latest inked one is the bottom. Ink at columns 2 and
        // 5 of row 3 and column 4 of row 7 gives {2, 3, 4, 5}.
        bottom = y;
    }
    if (right < 0) {
        return {};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

Image Image::Cropped(const PixelBox& box) const
{
    Image out(box.m_Width, box.m_Height);
    for (int y = 0; y < box.m_Height; ++y) {
        // Copied row by row because the two images can have different strides.
        std::memcpy(out.Row(y), Row(box.m_Top + y) + box.m_Left, static_cast<std::size_t>(box.m_Width) * 4);
    }
    // The rows were written behind cairo's back, so it must drop anything it remembers of them.
    cairo_surface_mark_dirty(out.m_Surface);
    return out;
}

void Image::WritePng(const std::filesystem::path& file) const
{
    cairo_surface_flush(m_Surface);
    const cairo_status_t status = cairo_surface_write_to_png(m_Surface, file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw ToolError("cannot write " + file.string() + ": " + cairo_status_to_string(status));
    }
}

Image Image::ReadPng(const std::filesystem::path& file)
{
    Image image(cairo_image_surface_create_from_png(file.c_str()));
    if (image.m_Surface == nullptr) {
        throw ToolError("cannot read " + file.string() + " as PNG");
    }
    return image;
}
} // namespace SvgCore
