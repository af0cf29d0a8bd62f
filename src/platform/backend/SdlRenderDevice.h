#pragma once
/// The render device on SDL_Renderer: textures through SDL2_image, text
/// through SDL2_ttf (Quicksand Medium and Bold, or DejaVu Sans after one line
/// in the log when Quicksand is missing; one font per pixel size),
/// quads with tint, turn and mirror (a negative size mirrors that axis), the
/// noise dissolve on a per-texture streaming copy that is refreshed only when
/// the dissolve value changes, tiled quads from a block of whole tiles made
/// once per texture and tile size (tiles are at least 2 pixels and drawn
/// whole, without dissolve), and screenshots as PNG. On a software renderer
/// an upright quad drawn at another size than its source is drawn from a copy
/// scaled once to that size (kept while it is used) when the clip or the
/// picture's edge cuts it, which the clip then cuts exactly, and when it keeps
/// its size from frame to frame, which saves scaling it again; SDL's own
/// scaling gives an uncut quad the same pixels. A region whose pixels are all
/// of one colour (a sliced panel's middle) is filled in that colour instead,
/// with no copy. So a region redrawn matches the whole frame pixel for pixel.
/// Textures and what is made of them are swept every few frames (see SdlTexture.h).
///
/// In a window the game's picture is the 9:16 frame the backend sets
/// (SetFrame), with bars in the bar colour around it. Offscreen it is the whole surface.

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend/PortraitFrame.h"
#include "platform/engine/RenderDevice.h"

struct SDL_Rect;
struct SDL_Texture;

namespace Engine {

class SdlContext;
class SdlTexture;

/// Bytes of pixels held for textures, by what they are for.
struct SdlTextureMemory {
    /// The SDL textures themselves: decoded pictures, pixels given, text.
    std::int64_t pictures = 0;
    /// CPU copies of pixels: those given and text, and a file's pixels read again for a dissolve or a tiling.
    std::int64_t cpuPixels = 0;
    /// Copies scaled to the size a quad is drawn at.
    std::int64_t scaled = 0;
    /// Dissolved copies and their noise.
    std::int64_t dissolved = 0;
    /// Blocks of whole tiles.
    std::int64_t tiled = 0;

    std::int64_t Total() const { return pictures + cpuPixels + scaled + dissolved + tiled; }
    SdlTextureMemory& operator+=(const SdlTextureMemory& other);
};


/// Where the device finds its fonts: Quicksand Medium and Bold (the package
/// fonts-quicksand), and DejaVu Sans (fonts-dejavu-core) for when Quicksand
/// is missing.
struct SdlFontFiles {
    std::filesystem::path regular = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
    std::filesystem::path bold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    std::filesystem::path fallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path fallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

struct SdlRenderDeviceOptions {
    /// In a window, copy every finished frame aside so SaveScreenshot has it
    /// (the window's own buffer is gone once shown). Offscreen needs no copy.
    bool keepLastFrame = false;
    SdlFontFiles fonts;
    /// The bars around the picture in a window of another shape.
    Color barColor{0, 0, 0, 1};
};

class SdlRenderDevice final : public RenderDevice {
public:
    SdlRenderDevice(std::shared_ptr<SdlContext> context, SdlRenderDeviceOptions options = {});
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    /// Places the game's picture in the window's output (the backend calls it on resize).
    void SetFrame(PixelRect frame);
    PixelRect Frame() const { return m_Frame; }

    int Width() const override { return m_Frame.width; }
    int Height() const override { return m_Frame.height; }
    /// Regions with a software renderer (offscreen, or a window's own surface,
    /// of which a partial frame shows only the regions); Whole with a GPU.
    RetainedPicture Retains() const override;
    /// Fills the window in the bar colour, then draws inside the frame.
    void BeginFrame() override;
    /// Fills the regions in the bar colour; EndFrame shows only them.
    void BeginPartialFrame(const std::vector<Rect>& regions) override;
    /// Keeps the scaled copy such a quad is drawn from.
    void LeftAsDrawn(const DrawQuad& quad) override;
    void Clear(Color color) override;
    void Draw(const DrawQuad& quad) override;
    void SetClip(std::optional<Rect> screenRect) override;
    void EndFrame() override;
    /// Counts the frame, so that pictures out of sight are let go in time though nothing is drawn.
    void SkipFrame() override;

    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) override;
    /// Pixels are packed 0xRRGGBBAA.
    std::shared_ptr<Texture> CreateTexture(int width, int height, const std::vector<std::uint32_t>& rgbaPixels, std::string name) override;
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style) override;
    std::shared_ptr<Texture> RenderText(std::string_view utf8, const TextStyle& style) override;
    bool SaveScreenshot(const std::filesystem::path& file) override;

    /// The last finished frame, 0x00RRGGBB per pixel, rows from the top; empty
    /// when there is none (a window without keepLastFrame).
    std::vector<std::uint32_t> ReadPixels() const;
    /// The pixels held for textures now, in bytes.
    SdlTextureMemory TextureMemory() const;
    /// Frames shown so far.
    std::int64_t PresentCount() const { return m_PresentCount; }
    /// The font file text of a weight is drawn with: its own, its fallback
    /// when its own cannot be opened, or empty when neither can.
    std::filesystem::path FontFile(bool bold);

private:
    struct FontCache;

    /// A texture of the pixels; one made from a file keeps the file's path
    /// instead of the pixels, to read them again only when it needs them.
    std::shared_ptr<Texture> MakeTexture(int width, int height, std::vector<std::uint32_t> argbPixels, std::string name,
                                         std::filesystem::path file = {});
    /// Fills a rectangle of viewport pixels with a colour (ARGB8888) tinted as a texture is.
    void FillUniform(std::uint32_t argb, Color tint, const SDL_Rect& rect);
    /// Draws a tiled quad from a block of whole tiles made once per texture and tile size.
    void DrawTiled(const DrawQuad& quad, const SdlTexture& texture, const PixelRect& source);
    SDL_Texture* WhitePixel();
    /// Frees what textures keep that was last in the picture shown
    /// UNSHOWN_RELEASE_FRAMES ago or more (a sweep every few frames): the
    /// decoded pictures of files with all made from them, the decoded pictures
    /// alone where only their copies are shown, and unshown scaled copies.
    void ReleaseUnshownTextures();
    /// The clip (or, without one, the picture's edge) cuts off part of a rectangle of viewport pixels.
    bool IsCut(const PixelRect& rect) const;
    /// The clip (or, without one, the picture's edge) leaves nothing of a rectangle of viewport pixels.
    bool IsHidden(const PixelRect& rect) const;
    /// An upright quad of that source region snapped to that rectangle is drawn from a scaled copy when it may be.
    bool UsesScaledCopy(const SDL_Rect& source, const SDL_Rect& snapped) const;

    std::shared_ptr<SdlContext> m_Context;
    SdlRenderDeviceOptions m_Options;
    PixelRect m_Frame;
    std::unique_ptr<FontCache> m_Fonts;
    std::shared_ptr<Texture> m_WhitePixel;
    /// Frames so far, drawn or skipped: what the caches of textures count in.
    std::int64_t m_FrameNumber = 0;
    /// The frame that last drew (wholly or in part) the picture now shown.
    std::int64_t m_PictureFrame = 0;
    std::int64_t m_PresentCount = 0;
    /// The clip in SDL's terms (viewport pixels, y down); an empty one draws nothing.
    std::optional<PixelRect> m_Clip;
    bool m_ClipEmpty = false;
    std::vector<std::uint32_t> m_KeptFrame;
    /// Every texture made, for the sweep of what is no longer shown.
    std::vector<std::weak_ptr<SdlTexture>> m_Textures;
    /// The regions of a partial frame, until it ends.
    std::vector<Rect> m_Regions;
};

} // namespace Engine
