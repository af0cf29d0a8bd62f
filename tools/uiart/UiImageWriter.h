#pragma once

#include "UiBaker.h"

#include <filesystem>
#include <string>

namespace UiArt
{
/// The folder under the asset root that holds the interface images.
constexpr const char* UI_FOLDER = "UI";

/// The sidecar text of an image: {"pixelsPerUnit": 2, "border": [left, bottom, right, top]},
/// the border in texture pixels.
std::string SidecarJson(const BakedUiImage& image);

/// Writes <assetRoot>/UI/<name>.png and its sidecar <name>.json, making the
/// folder when needed. Each file is written beside its place and then moved
/// into it, so a failed bake never leaves half a file behind. Throws
/// UiArtError naming the file that cannot be written.
void WriteUiImage(const BakedUiImage& image, const std::filesystem::path& assetRoot);
} // namespace UiArt
