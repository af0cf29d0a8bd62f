/*
 * Keeps one picture as an SDL texture together with what is made from it: dissolved copies, scaled
 * copies, tile blocks and the colours of uniform regions. Each request stamps what it uses with
 * the frame number; full caches give up their oldest entry by that stamp, and ReleaseUnused frees
 * by it. A picture from a file can lose its texture and pixels, since Decode and Pixels read them
 * again, while one made from given pixels keeps both. Scaled copies carry the key of the dissolve
 * value they were made from, so they must go whenever that dissolved copy is dropped or reused.
 */
#include "platform/backend/SdlTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/ArgbImage.h"
#include "platform/backend/DissolveMask.h"
#include "platform/backend/SdlContext.h"
#include "platform/backend/TileBlock.h"
#include "platform/engine/Log.h"

namespace Engine {

namespace {

/// Dissolved copies kept per texture: enough for a few renderers that show
/// one texture at different dissolve values in the same frame, within a
/// budget of pixels, so that a full-screen picture keeps one copy only.
constexpr size_t DISSOLVE_VARIANTS = 4;
// The budget is 262144 pixels: a 256 x 256 picture may have four copies, a 300 x 300 one two, and
// anything from 512 x 512 up just one.
constexpr long long DISSOLVE_VARIANT_PIXELS = 512 * 512;
/// Tile blocks kept per texture: one per tile size shown at once.
constexpr size_t TILE_BLOCKS = 2;
/// Edge of a tile block in pixels: a full screen of tiles is a few dozen copies.
constexpr int TILE_BLOCK_EDGE = 256;
/// Dissolve values closer than this share a copy.
constexpr float DISSOLVE_STEPS = 4096;
/// Scaled copies kept per texture: enough for a sliced image's nine parts at
/// a few sizes.
constexpr size_t SCALED_COPIES = 24;
/// Sizes remembered per texture that were drawn once without a copy.
constexpr size_t SEEN_SIZES = 8;
/// Regions larger than this are not read back to see whether they are of one
/// colour: the stretched middles of sliced panels are far smaller.
constexpr long long UNIFORM_CHECK_PIXELS = 128 * 128;
/// Regions per texture whose check is remembered.
constexpr size_t UNIFORM_CHECKS = 16;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Counts four bytes a pixel, and nothing for a null texture. The 64-bit first factor keeps the
// product from overflowing int.
std::int64_t BytesOf(SDL_Texture* texture)
{
    int width = 0;
    int height = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0)
        return 0;
    return std::int64_t{4} * width * height;
}

// Returns null for an empty list, so callers that dereference the result ask only when their cache
// is full. The pointer lasts until the list changes; of equal stamps the first entry wins.
template <class Entry>
Entry* Oldest(std::vector<Entry>& entries)
{
    auto oldest = std::min_element(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
    return oldest == entries.end() ? nullptr : &*oldest;
}

} // namespace

// Rounds to steps of 1/4096, so 0.5 and 0.5001 both give 2048 and share a copy. Values from 0 up
// to 1 give 0 to 4096, which leaves -1 free for 1 and above.
int SdlTexture::DissolveKey(float dissolve)
{
    return dissolve >= 1 ? -1 : static_cast<int>(std::lround(dissolve * DISSOLVE_STEPS));
}

// Takes ownership of the texture, which may be null for a file and is then decoded on first use.
// Pixels passed along with a file are dropped. Members are initialised in the order the class
// declares them, so m_Pixels has to be declared before m_File, whose initialiser moves the path
// away.
SdlTexture::SdlTexture(std::shared_ptr<SdlContext> context, SDL_Texture* texture, int width, int height, std::string name,
                       std::vector<std::uint32_t> argb, std::filesystem::path file)
    : Texture(width, height, std::move(name))
    , m_Context(std::move(context))
    , m_Texture(texture)
    , m_Pixels(file.empty() ? std::move(argb) : std::vector<std::uint32_t>())
    , m_File(std::move(file))
{
}

// The body runs before m_Context is let go, so the context is still held while the textures are
// destroyed.
SdlTexture::~SdlTexture()
{
    DestroyScaled();
    DestroyVariants();
    DestroyTiled();
    if (m_Texture)
        SDL_DestroyTexture(m_Texture);
}

// For drawing the picture itself. It stamps a direct use, which keeps the sweep from taking the
// decoded texture while copies alone would not.
SDL_Texture* SdlTexture::Handle(std::int64_t frame) const
{
    m_LastShown = frame;
    m_LastDirectUse = frame;
    // A failed decode is remembered, so a broken file is not read and logged again on every draw;
    // the result then stays null.
    if (!m_Texture && FromFile() && !m_DecodeFailed)
        Decode();
    return m_Texture;
}

// For making copies from the picture. It stamps only m_LastCopied, so the decoded texture can be
// freed while its copies are still shown.
SDL_Texture* SdlTexture::Decoded(std::int64_t frame) const
{
    m_LastCopied = frame;
    if (!m_Texture && FromFile() && !m_DecodeFailed)
        Decode();
    return m_Texture;
}

// Both arguments are frame numbers, and a stamp equal to the limit still counts as recent: with
// shownSince 100, a scaled copy last used in frame 99 goes and one used in frame 100 stays.
void SdlTexture::ReleaseUnused(std::int64_t shownSince, std::int64_t usedSince) const
{
    // Only a file's picture can be dropped whole, because it can be read again.
    if (FromFile() && m_LastShown < shownSince) {
        ReleaseAll();
        return;
    }
    std::erase_if(m_Scaled, [shownSince](const ScaledCopy& copy) {
        const bool unseen = copy.lastUsed < shownSince;
        if (unseen)
            SDL_DestroyTexture(copy.texture);
        return unseen;
    });
    // The copies live on without the decoded texture. Handle or Decoded brings it back when it is
    // needed.
    if (FromFile() && m_Texture && m_LastDirectUse < shownSince && m_LastCopied < usedSince) {
        SDL_DestroyTexture(m_Texture);
        m_Texture = nullptr;
    }
}

SDL_Texture* SdlTexture::Dissolved(float dissolve, std::int64_t frame) const
{
    m_LastShown = frame;
    const int key = DissolveKey(dissolve);
    for (Variant& variant : m_Variants)
        if (variant.key == key) {
            variant.lastUsed = frame;
            return variant.texture;
        }
    // A file's pixels stay in memory after this call, since the next dissolve value needs them
    // again; DropDissolved lets them go.
    const std::vector<std::uint32_t>& source = Pixels();
    if (source.empty())
        return nullptr;
    // The noise is made once and shared by all dissolve values, so the pattern holds still while
    // the value changes.
    if (m_Noise.empty())
        m_Noise = MakeDissolveNoise(Width(), Height());
    Variant* slot = nullptr;
    const long long area = static_cast<long long>(Width()) * Height();
    // A 1024 x 1024 picture divides to 0 and is raised to one copy. The inner maximum avoids
    // dividing by zero for an empty picture.
    const size_t allowed = std::clamp<size_t>(static_cast<size_t>(DISSOLVE_VARIANT_PIXELS / std::max(1LL, area)), 1, DISSOLVE_VARIANTS);
    if (m_Variants.size() < allowed) {
        SDL_Texture* texture = SDL_CreateTexture(m_Context->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Width(), Height());
        if (!texture)
            return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        slot = &m_Variants.emplace_back(Variant{key, texture, frame});
    } else {
        slot = Oldest(m_Variants);
        // Scaled copies of a dissolve value go with its copy, so a large
        // picture that dissolves keeps no more of them than of its copies.
        DestroyScaledOf(slot->key);
        slot->key = key;
        slot->lastUsed = frame;
    }
    // SDL gives the pitch in bytes and rows may be padded, so it is divided by 4 to step in
    // pixels.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot->texture, nullptr, &pixels, &pitch) == 0) {
        ApplyDissolve(source, m_Noise, Width(), Height(), DissolveCoverage(dissolve), static_cast<std::uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(slot->texture);
    }
    return slot->texture;
}

// Ends a dissolve: frees the copies, their scaled copies, the noise and a file's pixels. It
// returns at once when there are no copies.
void SdlTexture::DropDissolved() const
{
    if (m_Variants.empty())
        return;
    DestroyVariants();
    ReleaseFilePixels();
}

// Returns a copy of the source region at exactly width x height, or null when there is none to
// draw from. An uncut quad gets one only on its second frame: first drawn in frame 10 it is
// remembered and gets null, drawn again in frame 10 it still gets null, and in frame 11 the copy
// is made. So a quad that changes size every frame does not fill the cache. A null dissolved
// texture means the decoded picture is the source.
SDL_Texture* SdlTexture::Scaled(SDL_Texture* dissolved, const SDL_Rect& source, int width, int height, int key, std::int64_t frame, bool cut) const
{
    const auto sameSize = [&](const auto& entry) {
        return entry.key == key && entry.width == width && entry.height == height && SameRect(entry.source, source);
    };
    m_LastShown = frame;
    for (ScaledCopy& copy : m_Scaled)
        if (sameSize(copy)) {
            copy.lastUsed = frame;
            return copy.texture;
        }
    // A cut quad skips the waiting, because it needs the copy at once for the clip to cut it
    // exactly.
    if (!cut) {
        auto seen = std::find_if(m_Seen.begin(), m_Seen.end(), sameSize);
        if (seen == m_Seen.end() || seen->lastUsed == frame) {
            if (seen == m_Seen.end()) {
                if (m_Seen.size() >= SEEN_SIZES)
                    m_Seen.erase(m_Seen.begin() + (Oldest(m_Seen) - m_Seen.data()));
                m_Seen.push_back({source, width, height, key, frame});
            }
            return nullptr;
        }
        m_Seen.erase(seen);
    }
    // The decoded picture is asked for only now, so finding a kept copy never causes a decode.
    SDL_Texture* from = dissolved ? dissolved : Decoded(frame);
    if (!from)
        return nullptr;
    if (m_Scaled.size() >= SCALED_COPIES) {
        ScaledCopy* oldest = Oldest(m_Scaled);
        SDL_DestroyTexture(oldest->texture);
        m_Scaled.erase(m_Scaled.begin() + (oldest - m_Scaled.data()));
    }
    SDL_Renderer* renderer = m_Context->Renderer();
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture)
        return nullptr;
    // Copied as it is: no blending, no tint. Going back to the picture
    // puts its viewport and clip back as they were.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    // Without a destination rectangle the region fills the whole target, which is what scales it.
    const bool drawn = SDL_SetRenderTarget(renderer, texture) == 0 && SDL_RenderCopy(renderer, from, &source, nullptr) == 0;
    // The target is put back even when the copy failed, or later quads would land in the wrong
    // texture.
    SDL_SetRenderTarget(renderer, target);
    // Blending is restored but the tint is not: the source is left at white and full alpha, so a
    // tint has to be set again before it is drawn.
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
    if (!drawn) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    m_Scaled.push_back({source, width, height, key, texture, frame});
    return texture;
}

// Stamps an existing copy as used without making one, so a quad left undrawn in a partial frame
// does not lose its copy. False means there is no such copy.
bool SdlTexture::KeepScaled(const SDL_Rect& source, int width, int height, int key, std::int64_t frame) const
{
    for (ScaledCopy& copy : m_Scaled)
        if (copy.key == key && copy.width == width && copy.height == height && SameRect(copy.source, source)) {
            copy.lastUsed = frame;
            return true;
        }
    return false;
}

std::optional<std::uint32_t> SdlTexture::UniformColor(const SDL_Rect& source, std::int64_t frame) const
{
    m_LastShown = frame;
    // Exactly 128 x 128 is still checked, while 129 x 128 is not. A refused region is not
    // remembered, as refusing costs nothing.
    if (source.w <= 0 || source.h <= 0 || static_cast<long long>(source.w) * source.h > UNIFORM_CHECK_PIXELS)
        return std::nullopt;
    // Mixed regions are remembered too, with an empty colour, so that the slow reading back is not
    // repeated for them.
    for (UniformCheck& check : m_Uniform)
        if (SameRect(check.source, source)) {
            check.lastUsed = frame;
            return check.argb;
        }
    const std::optional<std::uint32_t> argb = ReadUniformColor(source, frame);
    if (m_Uniform.size() >= UNIFORM_CHECKS)
        *Oldest(m_Uniform) = {source, argb, frame};
    else
        m_Uniform.push_back({source, argb, frame});
    return argb;
}

// Answers from remembered checks alone, without reading or stamping anything. False means either
// mixed or not checked yet.
bool SdlTexture::IsKnownUniform(const SDL_Rect& source) const
{
    return std::any_of(m_Uniform.begin(), m_Uniform.end(), [&source](const UniformCheck& check) { return check.argb && SameRect(check.source, source); });
}

// Copies the region unscaled into a scratch target and reads that back, as SDL reads pixels from
// render targets and not from static textures. The region must not be empty, because the first
// pixel is taken without a test; UniformColor sees to that.
std::optional<std::uint32_t> SdlTexture::ReadUniformColor(const SDL_Rect& source, std::int64_t frame) const
{
    SDL_Texture* from = Decoded(frame);
    if (!from)
        return std::nullopt;
    SDL_Renderer* renderer = m_Context->Renderer();
    SDL_Texture* scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, source.w, source.h);
    if (!scratch)
        return std::nullopt;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(source.w) * static_cast<size_t>(source.h));
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    // The reading has to happen while the scratch texture is still the target.
    const bool read = SDL_SetRenderTarget(renderer, scratch) == 0 && SDL_RenderCopy(renderer, from, &source, nullptr) == 0
        && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), source.w * 4) == 0;
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
    SDL_DestroyTexture(scratch);
    // A failed reading gives the same answer as a mixed region, so the quad is drawn the ordinary
    // way.
    if (!read || std::any_of(pixels.begin(), pixels.end(), [first = pixels.front()](std::uint32_t pixel) { return pixel != first; }))
        return std::nullopt;
    return pixels.front();
}

// The result points into m_Tiled, and a later call may move or overwrite that entry, so use it
// before asking for another block. Null means no block could be made.
const SdlTexture::Tiled* SdlTexture::TiledBlock(const PixelRect& source, int tileWidth, int tileHeight, std::int64_t frame) const
{
    m_LastShown = frame;
    for (Tiled& tiled : m_Tiled)
        if (tiled.source == source && tiled.tileWidth == tileWidth && tiled.tileHeight == tileHeight) {
            tiled.lastUsed = frame;
            return &tiled;
        }
    const TileBlock block = MakeTileBlock(Pixels(), Width(), Height(), source, tileWidth, tileHeight, TILE_BLOCK_EDGE);
    // The block has its own pixels by now, so a file's can go. A dissolve running on the same
    // picture reads them again.
    ReleaseFilePixels();
    if (block.argb.empty())
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(m_Context->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, block.width, block.height);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, block.argb.data(), block.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Tiled made{source, tileWidth, tileHeight, texture, block.width, block.height, frame};
    if (m_Tiled.size() < TILE_BLOCKS)
        return &m_Tiled.emplace_back(made);
    Tiled& oldest = *Oldest(m_Tiled);
    SDL_DestroyTexture(oldest.texture);
    oldest = made;
    return &oldest;
}

SdlTextureMemory SdlTexture::Memory() const
{
    SdlTextureMemory memory;
    memory.pictures = BytesOf(m_Texture);
    memory.cpuPixels = static_cast<std::int64_t>(m_Pixels.size() * sizeof(std::uint32_t));
    for (const ScaledCopy& copy : m_Scaled)
        memory.scaled += BytesOf(copy.texture);
    memory.dissolved = static_cast<std::int64_t>(m_Noise.size());
    for (const Variant& variant : m_Variants)
        memory.dissolved += BytesOf(variant.texture);
    for (const Tiled& tiled : m_Tiled)
        memory.tiled += BytesOf(tiled.texture);
    return memory;
}

// Reads a file's pixels on demand and keeps them until ReleaseFilePixels. An empty result means
// failure, which callers must check.
const std::vector<std::uint32_t>& SdlTexture::Pixels() const
{
    if (m_Pixels.empty() && FromFile()) {
        const ArgbImage image = ArgbImage::Load(m_File);
        // A file whose size has changed is refused, because the callers walk the pixels by Width
        // and Height.
        if (image.Width() == Width() && image.Height() == Height())
            m_Pixels = image.Packed();
        if (m_Pixels.empty())
            Log::ErrorFormat("cannot read the image {} again to dissolve or tile it", m_File.string());
    }
    return m_Pixels;
}

// Does nothing for a picture made from given pixels, which could not be got back. Clearing alone
// would keep the memory allocated, hence the shrinking.
void SdlTexture::ReleaseFilePixels() const
{
    if (FromFile()) {
        m_Pixels.clear();
        m_Pixels.shrink_to_fit();
    }
}

// Scaled copies of each dissolved copy go with it; those made from the plain picture under another
// key stay.
void SdlTexture::DestroyVariants() const
{
    for (const Variant& variant : m_Variants) {
        DestroyScaledOf(variant.key);
        SDL_DestroyTexture(variant.texture);
    }
    m_Variants.clear();
    m_Noise.clear();
    m_Noise.shrink_to_fit();
}

// Also forgets the sizes seen for this key, so a value that comes back waits for its second frame
// again.
void SdlTexture::DestroyScaledOf(int key) const
{
    std::erase_if(m_Scaled, [key](const ScaledCopy& copy) {
        if (copy.key == key)
            SDL_DestroyTexture(copy.texture);
        return copy.key == key;
    });
    std::erase_if(m_Seen, [key](const SeenSize& seen) { return seen.key == key; });
}

void SdlTexture::DestroyScaled() const
{
    for (const ScaledCopy& copy : m_Scaled)
        SDL_DestroyTexture(copy.texture);
    m_Scaled.clear();
    m_Seen.clear();
}

void SdlTexture::DestroyTiled() const
{
    for (const Tiled& tiled : m_Tiled)
        SDL_DestroyTexture(tiled.texture);
    m_Tiled.clear();
}

// Returns a file's picture to its state before first use. Called only for pictures with a file,
// since the texture of any other could not be made again.
void SdlTexture::ReleaseAll() const
{
    DestroyScaled();
    DestroyVariants();
    DestroyTiled();
    m_Uniform.clear();
    if (m_Texture)
        SDL_DestroyTexture(m_Texture);
    // Null is what tells Handle and Decoded to decode again.
    m_Texture = nullptr;
    ReleaseFilePixels();
}

// Makes m_Texture from the file, or leaves it null and sets m_DecodeFailed. The image is declared
// outside the branch because the pixel pointer refers into it until the upload.
void SdlTexture::Decode() const
{
    // Pixels read for a dissolve are used as they are; otherwise the file is
    // decoded straight into the texture, with no packed copy on the way.
    ArgbImage image;
    const void* pixels = m_Pixels.empty() ? nullptr : m_Pixels.data();
    // Packed pixels have rows of exactly Width() * 4 bytes; a loaded image brings its own pitch.
    int pitch = Width() * 4;
    if (!pixels) {
        image = ArgbImage::Load(m_File);
        if (image.Empty()) {
            Log::ErrorFormat("cannot read the image {}: {}", m_File.string(), SDL_GetError());
        } else if (image.Width() != Width() || image.Height() != Height()) {
            Log::ErrorFormat("cannot read the image {}: it is {} x {} pixels now, not {} x {}", m_File.string(), image.Width(), image.Height(), Width(),
                             Height());
        } else {
            pixels = image.Pixels();
            pitch = image.Pitch();
        }
    }
    if (pixels) {
        m_Texture = SDL_CreateTexture(m_Context->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, Width(), Height());
        if (m_Texture) {
            SDL_UpdateTexture(m_Texture, nullptr, pixels, pitch);
            SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(m_Texture, SDL_ScaleModeLinear);
        } else {
            Log::ErrorFormat("cannot make the texture {} ({} x {}): {}", Name(), Width(), Height(), SDL_GetError());
        }
    }
    m_DecodeFailed = !m_Texture;
    // Comes after the upload, which may have read from m_Pixels.
    ReleaseFilePixels();
}

// A field added to the struct has to be added here and in Total as well.
SdlTextureMemory& SdlTextureMemory::operator+=(const SdlTextureMemory& other)
{
    pictures += other.pictures;
    cpuPixels += other.cpuPixels;
    scaled += other.scaled;
    dissolved += other.dissolved;
    tiled += other.tiled;
    return *this;
}

} // namespace Engine
