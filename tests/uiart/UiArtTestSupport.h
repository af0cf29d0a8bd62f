#pragma once

#include "Bitmap.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace UiArtTest
{
/// A fresh empty folder, removed with everything in it at the end of its scope.
class TempFolder
{
public:
    TempFolder()
    {
        std::random_device device;
        m_Path = std::filesystem::temp_directory_path() /
                 ("piecewise-uiart-test-" + std::to_string(device()) + std::to_string(device()));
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

    /// Writes `text` to the file `name` in this folder and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = m_Path / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path m_Path;
};

/// The whole text of a file; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One pixel with its colour taken back out of premultiplied form.
struct Rgba
{
    int m_Red = 0;
    int m_Green = 0;
    int m_Blue = 0;
    int m_Alpha = 0;
};

inline Rgba PixelAt(const UiArt::Bitmap& bitmap, int x, int y)
{
    const std::uint32_t pixel = bitmap.Pixel(x, y);
    Rgba out;
    out.m_Alpha = static_cast<int>(pixel >> 24);
    if (out.m_Alpha > 0) {
        out.m_Red = static_cast<int>(((pixel >> 16) & 0xFF) * 255 / out.m_Alpha);
        out.m_Green = static_cast<int>(((pixel >> 8) & 0xFF) * 255 / out.m_Alpha);
        out.m_Blue = static_cast<int>((pixel & 0xFF) * 255 / out.m_Alpha);
    }
    return out;
}

/// An SVG document with the given root attributes and content.
inline std::string Svg(const std::string& rootAttributes, const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">\n" + body + "\n</svg>\n";
}
} // namespace UiArtTest
