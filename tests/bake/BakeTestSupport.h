#pragma once

#include "Image.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace BakeTest
{
/// Folder of the small drawings the bake tests use.
inline std::filesystem::path DataFile(const std::string& name)
{
    return std::filesystem::path(PIECEWISE_TEST_DATA_DIR) / name;
}

/// A fresh empty folder, removed with everything in it at the end of its scope.
class TempFolder
{
public:
    TempFolder()
    {
        std::random_device device;
        m_Path = std::filesystem::temp_directory_path() /
                 ("piecewise-bake-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

/// One pixel with its colour taken back out of premultiplied form.
struct Rgba
{
    int m_Red = 0;
    int m_Green = 0;
    int m_Blue = 0;
    int m_Alpha = 0;
};

inline Rgba PixelAt(const Bake::Image& image, int x, int y)
{
    const std::uint32_t pixel = image.Pixel(x, y);
    Rgba out;
    out.m_Alpha = static_cast<int>(pixel >> 24);
    if (out.m_Alpha > 0) {
        out.m_Red = static_cast<int>(((pixel >> 16) & 0xFF) * 255 / out.m_Alpha);
        out.m_Green = static_cast<int>(((pixel >> 8) & 0xFF) * 255 / out.m_Alpha);
        out.m_Blue = static_cast<int>((pixel & 0xFF) * 255 / out.m_Alpha);
    }
    return out;
}

/// Width and height of a PNG file, or (0, 0) when it cannot be read.
inline std::pair<int, int> PngSize(const std::filesystem::path& file)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    std::pair<int, int> size{0, 0};
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        size = {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    }
    cairo_surface_destroy(surface);
    return size;
}
} // namespace BakeTest
