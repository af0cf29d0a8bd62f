#include "platform/engine/SpriteLoader.h"

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Runtime.h"

namespace Engine {

SpriteLoader::SpriteLoader() : m_Runtime(Runtime::CurrentOrNull())
{
    if (!m_Runtime)
        return;
    // The listener outlives this service inside Resources: it holds the cache weakly.
    m_Runtime->GetResources().AddUnusedAssetsListener([weak = std::weak_ptr<Cache>(m_Cache)] {
        if (auto cache = weak.lock())
            cache->ReleaseUnused();
    });
}

SpriteLoader& SpriteLoader::Of(Runtime& runtime)
{
    return runtime.Service<SpriteLoader>();
}

void SpriteLoader::Cache::ReleaseUnused()
{
    std::erase_if(sprites, [](const auto& entry) {
        const std::shared_ptr<Sprite>& sprite = entry.second;
        return sprite.use_count() == 1 && (!sprite->texture || sprite->texture.use_count() == 1);
    });
}

std::shared_ptr<Sprite> SpriteLoader::LoadSprite(std::string_view path, float pixelsPerUnit)
{
    if (auto found = m_Cache->sprites.find(path); found != m_Cache->sprites.end()) {
        const std::shared_ptr<Sprite>& cached = found->second;
        if (cached->pixelsPerUnit == pixelsPerUnit)
            return cached;
        return Sprite::WholeTexture(cached->texture, cached->name, pixelsPerUnit);
    }
    if (!m_Runtime) {
        Log::ErrorFormat("cannot load sprite {}: no runtime", path);
        return nullptr;
    }
    RenderDevice* device = m_Runtime->GetRenderDevice();
    if (!device) {
        Log::ErrorFormat("cannot load sprite {}: no render device", path);
        return nullptr;
    }
    const std::optional<std::filesystem::path> file = m_Runtime->GetResources().FindFile(path, {".png", ".jpg"});
    if (!file) {
        Log::ErrorFormat("sprite not found: {} (no {}.png under {})", path, path, m_Runtime->GetResources().AssetRoot().string());
        return nullptr;
    }
    // The device logs why a file it found cannot be read.
    std::shared_ptr<Texture> texture = device->LoadTexture(*file);
    if (!texture)
        return nullptr;
    std::shared_ptr<Sprite> sprite = Sprite::WholeTexture(std::move(texture), file->stem().string(), pixelsPerUnit);
    m_Cache->sprites.emplace(std::string(path), sprite);
    return sprite;
}

std::shared_ptr<Texture> SpriteLoader::LoadTexture(std::string_view path)
{
    std::shared_ptr<Sprite> sprite = LoadSprite(path);
    return sprite ? sprite->texture : nullptr;
}

} // namespace Engine
