/*
 * Gives each texture its process-wide id and builds sprites that cover a whole texture.
 */
#include "platform/engine/Texture.h"

#include <atomic>

namespace Engine {

namespace {
/// Ids are handed out once per process; 0 is never one.
std::atomic<std::uint64_t> g_NextTextureId{1};
} // namespace

// Relaxed order is enough, as the atomic add alone makes ids unique.
Texture::Texture(int width, int height, std::string name)
    : m_Width(width), m_Height(height), m_Name(std::move(name)), m_Id(g_NextTextureId.fetch_add(1, std::memory_order_relaxed))
{
}

std::shared_ptr<Sprite> Sprite::WholeTexture(std::shared_ptr<Texture> texture, std::string name, float pixelsPerUnit)
{
    auto sprite = std::make_shared<Sprite>();
    if (texture)
        sprite->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    sprite->name = std::move(name);
    // Zero or less becomes 100, so SizeInUnits does not divide by zero.
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return sprite;
}

} // namespace Engine
