/*
 * Turns a resource path into a sprite and remembers it. LoadSprite asks the cache first, then
 * finds the file, has the device load the texture, reads the metadata beside it and stores the
 * result; LoadTexture takes the same way. Metadata is checked against the texture's size, so the
 * texture must be loaded first. Cached entries go when the runtime's resources call the listener
 * added in the constructor.
 */
#include "platform/engine/SpriteLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"
#include "platform/json/Json.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Runtime.h"

namespace Engine {

SpriteLoader::SpriteLoader() : m_Runtime(Runtime::CurrentOrNull())
{
    if (!m_Runtime)
        return;
    // The listener outlives this service inside Resources: it holds the cache weakly.
    m_Runtime->GetResources().AddUnusedAssetsListener([weak = std::weak_ptr<Cache>(m_Cache)] {
        // The loader holds the cache's only lasting reference, so lock() gives null once the
        // loader is gone and the listener does nothing.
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
        // A count of 1 means the map is the only holder. The texture is counted too, because a
        // copy made by WithPixelsPerUnit shares it: while such a copy lives the count is at least
        // 2 and the entry stays, so the path does not load the image a second time.
        return sprite.use_count() == 1 && (!sprite->texture || sprite->texture.use_count() == 1);
    });
}

namespace {

/// Default pixels per unit of an image without metadata.
constexpr float DEFAULT_PIXELS_PER_UNIT = 100;
/// Metadata is a few numbers; a larger file is not metadata.
constexpr std::uintmax_t MAX_METADATA_BYTES = 64 * 1024;

/// A copy of a cached sprite at other pixels per unit (same texture and border).
std::shared_ptr<Sprite> WithPixelsPerUnit(const Sprite& cached, float pixelsPerUnit)
{
    std::shared_ptr<Sprite> sprite = Sprite::WholeTexture(cached.texture, cached.name, pixelsPerUnit);
    // The border is in texture pixels, so it carries over unchanged to another scale.
    sprite->border = cached.border;
    return sprite;
}

/// A finite number from a JSON value, or none.
std::optional<float> NumberOf(const Json::Value& value)
{
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number))
        return std::nullopt;
    return static_cast<float>(number);
}

/// Why the metadata cannot be used, or empty when it can; fills `metadata`.
std::string ParseMetadata(const Json::Value& root, int width, int height, SpriteLoader::Metadata& metadata)
{
    if (!root.is_object())
        return "it is not a JSON object";
    if (const auto found = root.find("pixelsPerUnit"); found != root.end()) {
        const std::optional<float> value = NumberOf(*found);
        if (!value || *value <= 0)
            return "\"pixelsPerUnit\" must be a number above 0";
        metadata.pixelsPerUnit = *value;
    }
    if (const auto found = root.find("border"); found != root.end()) {
        if (!found->is_array() || found->size() != 4)
            return "\"border\" must be a list of four numbers: left, bottom, right, top";
        float sides[4];
        for (size_t i = 0; i < 4; ++i) {
            const std::optional<float> value = NumberOf((*found)[i]);
            if (!value || *value < 0)
                return "\"border\" must hold numbers of 0 or more";
            sides[i] = *value;
        }
        // The JSON order matches the field order of SpriteBorder; reordering its fields would swap
        // edges.
        const SpriteBorder border{sides[0], sides[1], sides[2], sides[3]};
        // Two opposite edges may meet but not overlap: at a width of 100, 60 and 40 pass, 60 and
        // 50 do not.
        if (border.left + border.right > static_cast<float>(width) || border.bottom + border.top > static_cast<float>(height))
            return fmt::format("\"border\" is wider or taller than the {} x {} image", width, height);
        metadata.border = border;
    }
    return {};
}

} // namespace

SpriteLoader::Metadata SpriteLoader::ReadMetadata(const std::filesystem::path& metadataFile, int imageWidth, int imageHeight)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(metadataFile, error))
        return {};
    const std::uintmax_t size = std::filesystem::file_size(metadataFile, error);
    std::string why;
    Metadata metadata;
    // The error is tested first: on failure file_size returns the largest value, which would read
    // as too large.
    if (error || size > MAX_METADATA_BYTES) {
        why = error ? error.message() : "it is too large to be metadata";
    } else {
        std::ifstream in(metadataFile, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::ParseResult parsed = Json::Parse(text);
        why = parsed.value ? ParseMetadata(*parsed.value, imageWidth, imageHeight, metadata) : parsed.error;
    }
    if (why.empty())
        return metadata;
    Log::ErrorFormat("sprite metadata {} is damaged ({}); the image loads without it", metadataFile.string(), why);
    // A fresh value, since a bad border is found after pixelsPerUnit was already filled in;
    // damaged metadata is dropped whole, not by half.
    return {};
}

std::shared_ptr<Sprite> SpriteLoader::LoadSprite(std::string_view path, std::optional<float> pixelsPerUnit)
{
    if (auto found = m_Cache->sprites.find(path); found != m_Cache->sprites.end()) {
        const std::shared_ptr<Sprite>& cached = found->second;
        if (!pixelsPerUnit || cached->pixelsPerUnit == *pixelsPerUnit)
            return cached;
        // The copy is not cached, so two such requests give two sprites that share one texture.
        return WithPixelsPerUnit(*cached, *pixelsPerUnit);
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
    // Failures are not cached, so a later request tries the file again.
    if (!texture)
        return nullptr;
    std::filesystem::path metadataFile = *file;
    metadataFile.replace_extension(".json");
    const Metadata metadata = ReadMetadata(metadataFile, texture->Width(), texture->Height());
    std::shared_ptr<Sprite> sprite = Sprite::WholeTexture(std::move(texture), file->stem().string(),
                                                          metadata.pixelsPerUnit.value_or(DEFAULT_PIXELS_PER_UNIT));
    sprite->border = metadata.border.value_or(SpriteBorder{});
    // Cached at the metadata's scale, whatever was asked for. With 2 in the metadata and a request
    // for 50, the cache keeps 2, this caller gets a copy at 50 and a later call without a number
    // gets 2.
    m_Cache->sprites.emplace(std::string(path), sprite);
    if (pixelsPerUnit && *pixelsPerUnit != sprite->pixelsPerUnit)
        return WithPixelsPerUnit(*sprite, *pixelsPerUnit);
    return sprite;
}

std::shared_ptr<Texture> SpriteLoader::LoadTexture(std::string_view path)
{
    // The sprite is cached on the way; a caller who keeps just the texture still keeps that entry
    // from being released.
    std::shared_ptr<Sprite> sprite = LoadSprite(path);
    return sprite ? sprite->texture : nullptr;
}

} // namespace Engine
