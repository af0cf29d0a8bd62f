#include "platform/backend/SdlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/backend/ArgbImage.h"
#include "platform/backend/SdlContext.h"
#include "platform/backend/SdlTexture.h"
#include "platform/engine/Log.h"

namespace Engine {

namespace {

/// Tiles are drawn at least this large, so a block never needs more than a few thousand of them.
constexpr int MIN_TILE_PIXELS = 2;
/// Copies larger than this many pictures are not made: such a quad is drawn scaled by SDL.
constexpr long long MAX_SCALED_PICTURES = 4;
constexpr int MAX_FONT_PIXELS = 1024;
/// Pictures larger than this on an edge are decoded at once (and refused by SDL when too large).
constexpr std::uint32_t MAX_LAZY_EDGE = 16384;
/// Every this many frames, drawn or not, pictures read from files that are not
/// in the picture shown and were last in it UNSHOWN_RELEASE_FRAMES ago (two
/// seconds at 60 frames a second) let their decoded pixels go.
constexpr std::int64_t UNSHOWN_SWEEP_FRAMES = 30;
constexpr std::int64_t UNSHOWN_RELEASE_FRAMES = 120;

struct PixelSize {
    int width = 0;
    int height = 0;
};
/// The size a font file is first opened at to see whether it is a font.
constexpr int PROBE_SIZE = 16;

Uint8 ToByte(float value)
{
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

/// An upright rectangle with its edges on the nearest pixel edges: SDL would
/// cut the fractions off, moving a quad placed at 820.9999 a whole pixel.
SDL_Rect Snapped(const SDL_FRect& rect)
{
    const long left = std::lround(rect.x);
    const long top = std::lround(rect.y);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::lround(rect.x + rect.w) - left),
            static_cast<int>(std::lround(rect.y + rect.h) - top)};
}

/// Width and height from a PNG file's header, or none when the file is not a
/// PNG that says them (it is then decoded at once, which reports why).
std::optional<PixelSize> ReadPngSize(const std::filesystem::path& file)
{
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, SIGNATURE, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto number = [&header](int at) {
        return (static_cast<std::uint32_t>(header[at]) << 24) | (static_cast<std::uint32_t>(header[at + 1]) << 16)
               | (static_cast<std::uint32_t>(header[at + 2]) << 8) | static_cast<std::uint32_t>(header[at + 3]);
    };
    const std::uint32_t width = number(16);
    const std::uint32_t height = number(20);
    if (width == 0 || height == 0 || width > MAX_LAZY_EDGE || height > MAX_LAZY_EDGE)
        return std::nullopt;
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

/// Where a quad goes in SDL's terms (viewport pixels, y down), unturned and unmirrored.
SDL_FRect TargetOf(const DrawQuad& quad, int frameHeight)
{
    const float width = std::abs(quad.size.x);
    const float height = std::abs(quad.size.y);
    return {quad.center.x - width / 2, static_cast<float>(frameHeight) - quad.center.y - height / 2, width, height};
}

/// The region of the texture a quad shows, in SDL's terms (texture pixels, y down).
SDL_Rect SourceRect(const DrawQuad& quad, const Texture& texture)
{
    const long left = std::lround(quad.source.x);
    const long top = texture.Height() - std::lround(quad.source.YMax());
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::lround(quad.source.XMax()) - left),
            static_cast<int>(texture.Height() - std::lround(quad.source.y) - top)};
}

/// Copies a surface's pixels into ARGB8888, rows from the top; empty on failure.
std::vector<std::uint32_t> ArgbPixelsOf(SDL_Surface* source)
{
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted)
        return {};
    std::vector<std::uint32_t> pixels(static_cast<size_t>(converted->w) * static_cast<size_t>(converted->h));
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(converted->pixels) + y * converted->pitch);
        std::copy(row, row + converted->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * converted->w);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return pixels;
}

} // namespace

/// Open fonts by pixel size and weight. A weight whose own file cannot be
/// opened falls back to DejaVu Sans, said once in the log for both weights;
/// a weight without either is reported once and draws no text.
struct SdlRenderDevice::FontCache {
    /// Which file a weight ended up with.
    struct Face {
        bool resolved = false;
        std::filesystem::path file;
    };

    SdlFontFiles files;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    Face faces[2];
    bool reportedFallback = false;

    ~FontCache()
    {
        for (const auto& [key, font] : fonts)
            if (font)
                TTF_CloseFont(font);
    }

    /// Opens the weight's own file, else its fallback, reporting what failed; the path that opened, or empty.
    const std::filesystem::path& Resolve(bool bold)
    {
        Face& face = faces[bold ? 1 : 0];
        if (face.resolved)
            return face.file;
        face.resolved = true;
        const std::filesystem::path& own = bold ? files.bold : files.regular;
        const std::filesystem::path& fallback = bold ? files.fallbackBold : files.fallbackRegular;
        // A probe at one size tells whether the file is a font at all.
        if (TTF_Font* probe = TTF_OpenFont(own.string().c_str(), PROBE_SIZE)) {
            TTF_CloseFont(probe);
            face.file = own;
            return face.file;
        }
        const std::string ownError = TTF_GetError();
        if (TTF_Font* probe = TTF_OpenFont(fallback.string().c_str(), PROBE_SIZE)) {
            TTF_CloseFont(probe);
            if (!reportedFallback) {
                reportedFallback = true;
                Log::InfoFormat("the font Quicksand is missing ({}: {}); text is drawn in DejaVu Sans. Install the package fonts-quicksand",
                                own.string(), ownError);
            }
            face.file = fallback;
            return face.file;
        }
        Log::ErrorFormat("cannot open the font {} ({}) nor {} ({}); install the package fonts-dejavu-core", own.string(), ownError,
                         fallback.string(), TTF_GetError());
        return face.file;
    }

    TTF_Font* Get(const TextStyle& style)
    {
        const int size = std::clamp(style.pixelSize, 1, MAX_FONT_PIXELS);
        const auto key = std::make_pair(size, style.bold);
        if (auto found = fonts.find(key); found != fonts.end())
            return found->second;
        const std::filesystem::path& file = Resolve(style.bold);
        TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), size);
        fonts.emplace(key, font);
        return font;
    }
};

SdlRenderDevice::SdlRenderDevice(std::shared_ptr<SdlContext> context, SdlRenderDeviceOptions options)
    : m_Context(std::move(context))
    , m_Options(std::move(options))
    , m_Fonts(std::make_unique<FontCache>())
{
    m_Fonts->files = m_Options.fonts;
    if (SDL_Surface* surface = m_Context->Surface()) {
        m_Frame = {0, 0, surface->w, surface->h};
    } else {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(m_Context->Renderer(), &width, &height);
        m_Frame = FitPortraitFrame(width, height);
    }
}

SdlRenderDevice::~SdlRenderDevice() = default;

void SdlRenderDevice::SetFrame(PixelRect frame)
{
    m_Frame = frame;
}

RetainedPicture SdlRenderDevice::Retains() const
{
    // A software renderer draws into a surface that stays as drawn (the
    // offscreen picture, or the window's own); a GPU's back buffer does not.
    return m_Context->IsSoftware() ? RetainedPicture::Regions : RetainedPicture::Whole;
}

void SdlRenderDevice::BeginFrame()
{
    m_PictureFrame = ++m_FrameNumber;
    m_Regions.clear();
    SDL_Renderer* renderer = m_Context->Renderer();
    SDL_RenderSetClipRect(renderer, nullptr);
    m_Clip.reset();
    m_ClipEmpty = false;
    // The picture starts in the bar colour, as a partial frame's regions do.
    SDL_RenderSetViewport(renderer, nullptr);
    const Color bars = m_Options.barColor;
    SDL_SetRenderDrawColor(renderer, ToByte(bars.r), ToByte(bars.g), ToByte(bars.b), 255);
    SDL_RenderClear(renderer);
    const SDL_Rect viewport{m_Frame.x, m_Frame.y, m_Frame.width, m_Frame.height};
    SDL_RenderSetViewport(renderer, &viewport);
}

void SdlRenderDevice::BeginPartialFrame(const std::vector<Rect>& regions)
{
    m_PictureFrame = ++m_FrameNumber;
    m_Regions = regions;
    SDL_Renderer* renderer = m_Context->Renderer();
    const SDL_Rect viewport{m_Frame.x, m_Frame.y, m_Frame.width, m_Frame.height};
    SDL_RenderSetViewport(renderer, &viewport);
    const Color bars = m_Options.barColor;
    for (const Rect& region : regions) {
        SetClip(region);
        Clear(bars);
    }
    SetClip(std::nullopt);
}

void SdlRenderDevice::Clear(Color color)
{
    if (m_ClipEmpty)
        return;
    SDL_Renderer* renderer = m_Context->Renderer();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
    SDL_RenderFillRect(renderer, nullptr);
}

void SdlRenderDevice::SetClip(std::optional<Rect> screenRect)
{
    SDL_Renderer* renderer = m_Context->Renderer();
    if (!screenRect) {
        m_Clip.reset();
        m_ClipEmpty = false;
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const long left = std::lround(screenRect->x);
    const long right = std::lround(screenRect->XMax());
    const long top = m_Frame.height - std::lround(screenRect->YMax());
    const long bottom = m_Frame.height - std::lround(screenRect->y);
    m_ClipEmpty = right <= left || bottom <= top;
    m_Clip = PixelRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::max(0L, right - left)), static_cast<int>(std::max(0L, bottom - top))};
    const SDL_Rect clip{m_Clip->x, m_Clip->y, m_Clip->width, m_Clip->height};
    SDL_RenderSetClipRect(renderer, &clip);
}

bool SdlRenderDevice::IsCut(const PixelRect& rect) const
{
    const PixelRect within = m_Clip.value_or(PixelRect{0, 0, m_Frame.width, m_Frame.height});
    return rect.x < within.x || rect.y < within.y || rect.x + rect.width > within.x + within.width || rect.y + rect.height > within.y + within.height;
}

bool SdlRenderDevice::IsHidden(const PixelRect& rect) const
{
    const PixelRect within = m_Clip.value_or(PixelRect{0, 0, m_Frame.width, m_Frame.height});
    return rect.width <= 0 || rect.height <= 0 || rect.x >= within.x + within.width || rect.y >= within.y + within.height
        || rect.x + rect.width <= within.x || rect.y + rect.height <= within.y;
}

bool SdlRenderDevice::UsesScaledCopy(const SDL_Rect& source, const SDL_Rect& snapped) const
{
    return m_Context->IsSoftware() && (snapped.w != source.w || snapped.h != source.h) && snapped.w > 0 && snapped.h > 0
        && static_cast<long long>(snapped.w) * snapped.h <= MAX_SCALED_PICTURES * m_Frame.width * m_Frame.height;
}

void SdlRenderDevice::LeftAsDrawn(const DrawQuad& quad)
{
    const auto* texture = dynamic_cast<const SdlTexture*>(quad.texture);
    if (!texture)
        return;
    texture->MarkShown(m_FrameNumber);
    // Tiles and dissolves are drawn from their own copies.
    if ((quad.tile.x > 0 && quad.tile.y > 0) || quad.dissolve < 1)
        return;
    if (quad.rotationDegrees == 0 && quad.size.x >= 0 && quad.size.y >= 0) {
        const SDL_Rect source = SourceRect(quad, *texture);
        const SDL_Rect snapped = Snapped(TargetOf(quad, m_Frame.height));
        if (UsesScaledCopy(source, snapped)
            && (texture->IsKnownUniform(source) || texture->KeepScaled(source, snapped.w, snapped.h, SdlTexture::DissolveKey(quad.dissolve), m_FrameNumber)))
            return;
    }
    texture->MarkDirectUse(m_FrameNumber);
}

SDL_Texture* SdlRenderDevice::WhitePixel()
{
    if (!m_WhitePixel)
        m_WhitePixel = MakeTexture(1, 1, {0xffffffffu}, "White");
    auto* texture = static_cast<const SdlTexture*>(m_WhitePixel.get());
    return texture ? texture->Handle(m_FrameNumber) : nullptr;
}

void SdlRenderDevice::FillUniform(std::uint32_t argb, Color tint, const SDL_Rect& rect)
{
    const float alpha = static_cast<float>(argb >> 24) / 255 * tint.a;
    if (ToByte(alpha) == 0)
        return;
    const auto channel = [argb](int shift, float by) { return ToByte(static_cast<float>((argb >> shift) & 0xffu) / 255 * by); };
    SDL_Renderer* renderer = m_Context->Renderer();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, channel(16, tint.r), channel(8, tint.g), channel(0, tint.b), ToByte(alpha));
    SDL_RenderFillRect(renderer, &rect);
}

void SdlRenderDevice::Draw(const DrawQuad& quad)
{
    if (quad.color.a <= 0 || quad.dissolve <= 0)
        return;
    const auto* texture = dynamic_cast<const SdlTexture*>(quad.texture);
    if (quad.texture && !texture)
        return;
    // In the picture even where this clip hides it: another clip of the frame may show it.
    if (texture)
        texture->MarkShown(m_FrameNumber);
    if (m_ClipEmpty)
        return;
    SDL_Renderer* renderer = m_Context->Renderer();
    const SDL_FRect target = TargetOf(quad, m_Frame.height);
    const int flip = (quad.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (quad.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
    // Screen y points down in SDL, so a counter-clockwise turn is a negative angle there.
    const double angle = -quad.rotationDegrees;
    const bool straight = angle == 0 && flip == 0;

    SDL_Texture* handle = nullptr;
    SDL_Rect source{0, 0, 1, 1};
    if (texture) {
        source = SourceRect(quad, *texture);
        if (quad.tile.x > 0 && quad.tile.y > 0) {
            DrawTiled(quad, *texture, {source.x, source.y, source.w, source.h});
            return;
        }
        SDL_Texture* dissolved = nullptr;
        if (quad.dissolve < 1) {
            dissolved = texture->Dissolved(quad.dissolve, m_FrameNumber);
            if (!dissolved)
                return;
        } else {
            texture->DropDissolved();
        }
        const SDL_Rect snapped = Snapped(target);
        const PixelRect box{snapped.x, snapped.y, snapped.w, snapped.h};
        if (straight && IsHidden(box)) {
            // Nothing of it is drawn (a list's entries beyond its mask), so it needs
            // no scaled copy; it is still decoded, ready for when it comes into view.
            if (!dissolved)
                texture->Handle(m_FrameNumber);
            return;
        }
        if (straight && UsesScaledCopy(source, snapped)) {
            if (!dissolved)
                if (const std::optional<std::uint32_t> argb = texture->UniformColor(source, m_FrameNumber)) {
                    FillUniform(*argb, quad.color, snapped);
                    return;
                }
            if (SDL_Texture* copy = texture->Scaled(dissolved, source, snapped.w, snapped.h, SdlTexture::DissolveKey(quad.dissolve), m_FrameNumber,
                                                    IsCut(box))) {
                handle = copy;
                source = {0, 0, snapped.w, snapped.h};
            }
        }
        if (!handle)
            handle = dissolved ? dissolved : texture->Handle(m_FrameNumber);
    } else if (straight) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, ToByte(quad.color.r), ToByte(quad.color.g), ToByte(quad.color.b), ToByte(quad.color.a));
        const SDL_Rect snapped = Snapped(target);
        SDL_RenderFillRect(renderer, &snapped);
        return;
    } else {
        // A turned plain quad: the white pixel stretched, which the software
        // renderer turns faster than it draws untextured geometry.
        handle = WhitePixel();
    }
    if (!handle)
        return;
    SDL_SetTextureColorMod(handle, ToByte(quad.color.r), ToByte(quad.color.g), ToByte(quad.color.b));
    SDL_SetTextureAlphaMod(handle, ToByte(quad.color.a));
    if (straight) {
        const SDL_Rect snapped = Snapped(target);
        SDL_RenderCopy(renderer, handle, &source, &snapped);
    } else
        SDL_RenderCopyExF(renderer, handle, &source, &target, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::DrawTiled(const DrawQuad& quad, const SdlTexture& texture, const PixelRect& source)
{
    const int tileWidth = std::max(MIN_TILE_PIXELS, static_cast<int>(std::lround(quad.tile.x)));
    const int tileHeight = std::max(MIN_TILE_PIXELS, static_cast<int>(std::lround(quad.tile.y)));
    const SdlTexture::Tiled* block = texture.TiledBlock(source, tileWidth, tileHeight, m_FrameNumber);
    if (!block)
        return;
    SDL_Renderer* renderer = m_Context->Renderer();
    SDL_SetTextureColorMod(block->texture, ToByte(quad.color.r), ToByte(quad.color.g), ToByte(quad.color.b));
    SDL_SetTextureAlphaMod(block->texture, ToByte(quad.color.a));
    const float width = std::abs(quad.size.x);
    const float height = std::abs(quad.size.y);
    const float mirrorX = quad.size.x < 0 ? -1.0f : 1.0f;
    const float mirrorY = quad.size.y < 0 ? -1.0f : 1.0f;
    const int flip = (quad.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (quad.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
    const float radians = quad.rotationDegrees * DEG_TO_RAD;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const bool straight = quad.rotationDegrees == 0 && flip == 0;
    const auto blockWidth = static_cast<float>(block->width);
    const auto blockHeight = static_cast<float>(block->height);
    // Blocks from the quad's lower-left corner; those at the right and top edges are cut.
    for (float up = 0; up < height; up += blockHeight)
        for (float across = 0; across < width; across += blockWidth) {
            const float pieceWidth = std::min(blockWidth, width - across);
            const float pieceHeight = std::min(blockHeight, height - up);
            const int sourceWidth = static_cast<int>(std::lround(pieceWidth));
            const int sourceHeight = static_cast<int>(std::lround(pieceHeight));
            if (sourceWidth <= 0 || sourceHeight <= 0)
                continue;
            // The block's lowest rows hold the lowest tiles.
            const SDL_Rect part{0, block->height - sourceHeight, sourceWidth, sourceHeight};
            // The piece's centre from the quad's centre, in the quad's own axes.
            const float localX = mirrorX * (across + pieceWidth / 2 - width / 2);
            const float localY = mirrorY * (up + pieceHeight / 2 - height / 2);
            const float centerX = quad.center.x + localX * cosine - localY * sine;
            const float centerY = quad.center.y + localX * sine + localY * cosine;
            const SDL_FRect target{centerX - pieceWidth / 2, static_cast<float>(m_Frame.height) - centerY - pieceHeight / 2, pieceWidth, pieceHeight};
            if (straight) {
                // The piece's own size, so it is copied unscaled (exact under a clip).
                const SDL_Rect snapped{static_cast<int>(std::lround(target.x)), static_cast<int>(std::lround(target.y)), sourceWidth, sourceHeight};
                if (snapped.x >= m_Frame.width || snapped.y >= m_Frame.height || snapped.x + snapped.w <= 0 || snapped.y + snapped.h <= 0)
                    continue;
                SDL_RenderCopy(renderer, block->texture, &part, &snapped);
            } else {
                SDL_RenderCopyExF(renderer, block->texture, &part, &target, -quad.rotationDegrees, nullptr, static_cast<SDL_RendererFlip>(flip));
            }
        }
}

void SdlRenderDevice::EndFrame()
{
    SDL_Renderer* renderer = m_Context->Renderer();
    if (!m_Context->IsHeadless() && m_Options.keepLastFrame) {
        m_KeptFrame.assign(static_cast<size_t>(m_Frame.width) * static_cast<size_t>(m_Frame.height), 0);
        // Read in output coordinates: SDL cuts the rectangle to the viewport.
        const SDL_Rect whole{m_Frame.x, m_Frame.y, m_Frame.width, m_Frame.height};
        if (SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_RGB888, m_KeptFrame.data(), m_Frame.width * 4) != 0)
            m_KeptFrame.clear();
    }
    SDL_Window* window = m_Context->Window();
    if (!m_Regions.empty() && window && m_Context->IsSoftware()) {
        // The software renderer's present sends the whole window surface to
        // the display; only the redrawn regions need to go.
        SDL_RenderFlush(renderer);
        std::vector<SDL_Rect> rects;
        rects.reserve(m_Regions.size());
        for (const Rect& region : m_Regions) {
            const int left = static_cast<int>(std::lround(region.x));
            const int top = m_Frame.height - static_cast<int>(std::lround(region.YMax()));
            rects.push_back({m_Frame.x + left, m_Frame.y + top, static_cast<int>(std::lround(region.width)), static_cast<int>(std::lround(region.height))});
        }
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    } else {
        SDL_RenderPresent(renderer);
    }
    m_Regions.clear();
    ++m_PresentCount;
    ReleaseUnshownTextures();
}

void SdlRenderDevice::SkipFrame()
{
    ++m_FrameNumber;
    ReleaseUnshownTextures();
}

void SdlRenderDevice::ReleaseUnshownTextures()
{
    if (m_FrameNumber % UNSHOWN_SWEEP_FRAMES != 0)
        return;
    // What the last frame drawn put in the picture is still shown, however
    // long ago that was: a partial frame would not draw it again.
    const std::int64_t shownSince = std::min(m_PictureFrame, m_FrameNumber - UNSHOWN_RELEASE_FRAMES);
    std::erase_if(m_Textures, [](const std::weak_ptr<SdlTexture>& texture) { return texture.expired(); });
    for (const std::weak_ptr<SdlTexture>& weak : m_Textures)
        if (std::shared_ptr<SdlTexture> texture = weak.lock())
            texture->ReleaseUnused(shownSince, m_FrameNumber - UNSHOWN_RELEASE_FRAMES);
}

SdlTextureMemory SdlRenderDevice::TextureMemory() const
{
    SdlTextureMemory memory;
    for (const std::weak_ptr<SdlTexture>& weak : m_Textures)
        if (std::shared_ptr<SdlTexture> texture = weak.lock())
            memory += texture->Memory();
    return memory;
}

std::vector<std::uint32_t> SdlRenderDevice::ReadPixels() const
{
    SDL_Surface* surface = m_Context->Surface();
    if (!surface)
        return m_KeptFrame;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(surface->w) + static_cast<size_t>(x)] = row[x] & 0x00ffffffu;
    }
    SDL_UnlockSurface(surface);
    return pixels;
}

bool SdlRenderDevice::SaveScreenshot(const std::filesystem::path& file)
{
    std::vector<std::uint32_t> pixels = ReadPixels();
    const int width = m_Context->Surface() ? m_Context->Surface()->w : m_Frame.width;
    const int height = m_Context->Surface() ? m_Context->Surface()->h : m_Frame.height;
    if (pixels.empty() || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::ErrorFormat("cannot save the screenshot {}: no finished frame is kept", file.string());
        return false;
    }
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
    const bool saved = surface && IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!saved)
        Log::ErrorFormat("cannot save the screenshot {}: {}", file.string(), IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

std::filesystem::path SdlRenderDevice::FontFile(bool bold)
{
    return m_Fonts->Resolve(bold);
}

std::shared_ptr<Texture> SdlRenderDevice::MakeTexture(int width, int height, std::vector<std::uint32_t> argbPixels, std::string name,
                                                      std::filesystem::path file)
{
    SDL_Texture* texture = SDL_CreateTexture(m_Context->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::ErrorFormat("cannot make the texture {} ({} x {}): {}", name, width, height, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, argbPixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    auto made = std::make_shared<SdlTexture>(m_Context, texture, width, height, std::move(name), std::move(argbPixels), std::move(file));
    m_Textures.push_back(made);
    return made;
}

std::shared_ptr<Texture> SdlRenderDevice::LoadTexture(const std::filesystem::path& file)
{
    if (const std::optional<PixelSize> size = ReadPngSize(file)) {
        auto texture = std::make_shared<SdlTexture>(m_Context, nullptr, size->width, size->height, file.stem().string(),
                                                    std::vector<std::uint32_t>(), file);
        m_Textures.push_back(texture);
        return texture;
    }
    const ArgbImage image = ArgbImage::Load(file);
    if (image.Empty()) {
        Log::ErrorFormat("cannot read the image {}: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    return MakeTexture(image.Width(), image.Height(), image.Packed(), file.stem().string(), file);
}

std::shared_ptr<Texture> SdlRenderDevice::CreateTexture(int width, int height, const std::vector<std::uint32_t>& rgbaPixels, std::string name)
{
    if (width <= 0 || height <= 0 || rgbaPixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::ErrorFormat("cannot make the texture {}: {} pixels do not fill {} x {}", name, rgbaPixels.size(), width, height);
        return nullptr;
    }
    std::vector<std::uint32_t> argb(rgbaPixels.size());
    std::transform(rgbaPixels.begin(), rgbaPixels.end(), argb.begin(), [](std::uint32_t rgba) { return (rgba >> 8) | (rgba << 24); });
    return MakeTexture(width, height, std::move(argb), std::move(name));
}

Vec2 SdlRenderDevice::MeasureText(std::string_view utf8, const TextStyle& style)
{
    TTF_Font* font = m_Fonts->Get(style);
    if (!font)
        return {0, static_cast<float>(style.pixelSize)};
    int width = 0;
    int height = TTF_FontHeight(font);
    if (!utf8.empty())
        TTF_SizeUTF8(font, std::string(utf8).c_str(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

std::shared_ptr<Texture> SdlRenderDevice::RenderText(std::string_view utf8, const TextStyle& style)
{
    TTF_Font* font = m_Fonts->Get(style);
    if (!font)
        return nullptr;
    const std::string text(utf8);
    if (text.empty())
        return MakeTexture(1, std::max(1, TTF_FontHeight(font)), std::vector<std::uint32_t>(static_cast<size_t>(std::max(1, TTF_FontHeight(font))), 0u), text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::ErrorFormat("cannot draw the text \"{}\": {}", text, TTF_GetError());
        return nullptr;
    }
    const int width = rendered->w;
    const int height = rendered->h;
    std::vector<std::uint32_t> pixels = ArgbPixelsOf(rendered);
    SDL_FreeSurface(rendered);
    if (pixels.empty())
        return nullptr;
    return MakeTexture(width, height, std::move(pixels), text);
}

} // namespace Engine
