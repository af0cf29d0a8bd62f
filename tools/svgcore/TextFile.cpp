/*
 * Reads and writes whole files in binary mode, so line endings pass through unchanged.
 */
#include "svgcore/TextFile.h"

#include "svgcore/ToolError.h"

#include <fstream>
#include <sstream>

namespace SvgCore
{
namespace
{
[[noreturn]] void CannotRead(const std::filesystem::path& file)
{
    throw ToolError(file.filename().string() + ": cannot be read (" + file.string() + ")");
}
} // namespace

std::string ReadTextFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        CannotRead(file);
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets failbit on `text`, not badbit on `in`, so it reads as an empty string.
    if (in.bad()) {
        CannotRead(file);
    }
    return text.str();
}

void WriteTextFile(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write failure still shows in the check below.
    out.close();
    if (!out) {
        throw ToolError("cannot write " + file.string());
    }
}
} // namespace SvgCore
