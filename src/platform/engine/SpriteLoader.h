#pragma once
/// Sprites and textures from image files under the asset root, by resource
/// path: "Lines/Line 3" is "<asset root>/Lines/Line 3.png". One runtime
/// service caches one sprite per path; Resources::UnloadUnusedAssets drops
/// the cached ones that nothing else holds any more.
///
/// An image may have metadata beside it, "<path>.json":
///     {"pixelsPerUnit": 2, "border": [left, bottom, right, top]}
/// Both members are optional: pixels per unit (above 0) and the sliced border
/// in texture pixels (each at least 0, the two of an axis within the image).
/// Damaged metadata is reported in one log line and the image loads without it.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Texture.h"

namespace Engine {

class Runtime;

class SpriteLoader {
public:
    /// Made by runtime.Service<SpriteLoader>() (see Of); joins the current
    /// runtime's release of unused assets.
    SpriteLoader();
    SpriteLoader(const SpriteLoader&) = delete;
    SpriteLoader& operator=(const SpriteLoader&) = delete;

    /// The loader of a runtime.
    static SpriteLoader& Of(Runtime& runtime);

    /// The sprite showing the whole image at the path, named after the file,
    /// with its metadata's border, or nullptr (after one log line) when there
    /// is no such image or no render device. Its pixels per unit are the ones
    /// asked for, else the metadata's, else 100. The same path gives the same
    /// sprite while it stays cached; a request with other pixels per unit gets
    /// its own sprite of the same texture.
    std::shared_ptr<Sprite> LoadSprite(std::string_view path, std::optional<float> pixelsPerUnit = std::nullopt);
    /// The texture of LoadSprite(path), or nullptr.
    std::shared_ptr<Texture> LoadTexture(std::string_view path);

    /// What an image's metadata file says; empty fields were not given.
    struct Metadata {
        /// Texture pixels per unit, when given.
        std::optional<float> pixelsPerUnit;
        /// The sliced border in texture pixels, when given.
        std::optional<SpriteBorder> border;
    };
    /// Reads the metadata beside an image of the given size: none when there is
    /// no file, and none after one log line when it is damaged.
    static Metadata ReadMetadata(const std::filesystem::path& metadataFile, int imageWidth, int imageHeight);

private:
    struct Cache {
        std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
        /// Drops entries that only the cache holds.
        void ReleaseUnused();
    };

    Runtime* m_Runtime = nullptr;
    std::shared_ptr<Cache> m_Cache = std::make_shared<Cache>();
};

} // namespace Engine
