#pragma once

#include <filesystem>
#include <string>

namespace SvgCore
{
/// The whole text of `file`, byte for byte. Throws ToolError
/// "<file name>: cannot be read (<path>)" when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);

/// Writes `text` to `file`, replacing what it held. Throws ToolError
/// "cannot write <path>" when it cannot be written.
void WriteTextFile(const std::filesystem::path& file, const std::string& text);
} // namespace SvgCore
