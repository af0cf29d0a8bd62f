#pragma once
/// Where the game keeps its files: the store, the log, event files.

#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

/// File name of the key-value store inside the data folder.
inline constexpr std::string_view STORE_FILE_NAME = "piecewise.store";

/// The data folder, as an absolute path: `commandLineOverride` (--data-dir) when
/// given; else "$XDG_DATA_HOME/piecewise" when XDG_DATA_HOME is set to an
/// absolute path; else "$HOME/.local/share/piecewise" when HOME is absolute;
/// else "piecewise-data" in the current folder. The folder is made if missing;
/// if that fails an error is logged and the path is still returned (the store
/// then runs from memory).
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& commandLineOverride);

} // namespace Engine
