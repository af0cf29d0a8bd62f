#pragma once

#include "svgcore/Image.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

/// Helpers of the tests of the drawing tools: temporary folders, files and
/// pixels, and running a tool program to read what it printed.
namespace ToolTest
{
/// A file in the data folder of the calling test suite.
inline std::filesystem::path DataFile(const std::string& name)
{
    return std::filesystem::path(PIECEWISE_TEST_DATA_DIR) / name;
}

/// A fresh empty folder, removed with everything in it at the end of its scope.
class TempFolder
{
public:
    /// Makes the folder under the system's temporary folder.
    TempFolder()
    {
        std::random_device device;
        m_Path = std::filesystem::temp_directory_path() /
                 ("piecewise-tool-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(m_Path);
    }
    /// Removes the folder and everything in it.
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    /// One owner per folder.
    TempFolder(const TempFolder&) = delete;
    /// One owner per folder.
    TempFolder& operator=(const TempFolder&) = delete;

    /// Where the folder is.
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

/// The names in a folder, sorted; none when the folder does not exist.
inline std::vector<std::string> Entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// One pixel with its colour taken back out of premultiplied form.
struct Rgba
{
    int m_Red = 0;   ///< red 0..255
    int m_Green = 0; ///< green 0..255
    int m_Blue = 0;  ///< blue 0..255
    int m_Alpha = 0; ///< alpha 0..255
};

/// The pixel at (x, y) of `image`, inside it.
inline Rgba PixelAt(const SvgCore::Image& image, int x, int y)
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

/// Width and height of a PNG file; throws ToolError when it is not one.
inline std::pair<int, int> PngSize(const std::filesystem::path& file)
{
    const SvgCore::Image image = SvgCore::Image::ReadPng(file);
    return {image.Width(), image.Height()};
}

/// An SVG document with the given root attributes and content.
inline std::string Svg(const std::string& rootAttributes, const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rootAttributes + ">\n" + body + "\n</svg>\n";
}

/// `path` in double quotes, for a shell command line.
inline std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted(1, '"');
    quoted += path.string();
    quoted += '"';
    return quoted;
}

/// What one run of a tool program did.
struct ToolRun
{
    int m_ExitCode = -1;  ///< the exit status; -1 when the program did not exit by itself
    std::string m_Output; ///< what it printed on stdout
    std::string m_Errors; ///< what it printed on stderr
};

/// Runs the tool `program` of the build's programs folder with `arguments`
/// (already quoted) and keeps what it printed. The printout is kept in a
/// folder of its own, so the run adds no file to the folders a test looks at.
inline ToolRun RunTool(const std::string& program, const std::string& arguments)
{
    const TempFolder capture;
    const std::filesystem::path output = capture.Path() / "stdout.txt";
    const std::filesystem::path errors = capture.Path() / "stderr.txt";
    const std::string command = Quoted(std::filesystem::path(PIECEWISE_RUNTIME_DIR) / program) + " " + arguments +
                                " >" + Quoted(output) + " 2>" + Quoted(errors);
    const int status = std::system(command.c_str());
    ToolRun run;
    run.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.m_Output = ReadText(output);
    run.m_Errors = ReadText(errors);
    return run;
}
} // namespace ToolTest
