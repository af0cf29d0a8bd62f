#pragma once
/// Sprites and textures from image files under the asset root, by resource
/// path: "Lines/Line 3" is "<asset root>/Lines/Line 3.png". One runtime
/// service caches one sprite per path; Resources::UnloadUnusedAssets drops
/// the cached ones that nothing else holds any more.

#include <map>
#include <memory>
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
    /// or nullptr (after one log line) when there is no such image or no render
    /// device. The same path gives the same sprite while it stays cached; a
    /// request with another pixelsPerUnit gets its own sprite of the same texture.
    std::shared_ptr<Sprite> LoadSprite(std::string_view path, float pixelsPerUnit = 100);
    /// The texture of LoadSprite(path), or nullptr.
    std::shared_ptr<Texture> LoadTexture(std::string_view path);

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
