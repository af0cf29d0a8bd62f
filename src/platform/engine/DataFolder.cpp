#include "platform/engine/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/engine/Log.h"

namespace Engine {

namespace {

/// The variable's value when it is an absolute path; relative values are
/// ignored, as the XDG base directory rules ask.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

std::filesystem::path Choose(const std::optional<std::filesystem::path>& commandLineOverride)
{
    if (commandLineOverride && !commandLineOverride->empty())
        return *commandLineOverride;
    if (const auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"))
        return *xdg / "piecewise";
    if (const auto home = AbsoluteFromEnvironment("HOME"))
        return *home / ".local" / "share" / "piecewise";
    return "piecewise-data";
}

} // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& commandLineOverride)
{
    std::error_code error;
    std::filesystem::path folder = Choose(commandLineOverride);
    // A relative override names a folder under the current one; the absolute
    // path keeps meaning the same folder if the current folder changes later.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (!error)
        folder = absolute;
    folder = folder.lexically_normal();
    if (!folder.has_filename() && folder != folder.root_path())
        folder = folder.parent_path();

    std::filesystem::create_directories(folder, error);
    if (error)
        Log::ErrorFormat("cannot make the data folder {}: {}", folder.string(), error.message());
    return folder;
}

} // namespace Engine
