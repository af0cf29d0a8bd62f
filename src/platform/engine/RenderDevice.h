#pragma once
/// What drawing needs of a backend: textures from files, pixels and text, and
/// textured or plain quads in screen pixels (origin at the lower left), with a
/// clip rectangle. The SDL2 backend draws them; the headless one records them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace Engine {

/// One quad to draw. Without a texture it is filled with `color`.
struct DrawQuad {
    /// Not owned; must live until the frame ends (sprites and labels keep theirs).
    const Texture* texture = nullptr;
    /// Region of the texture in texture pixels, origin lower left.
    Rect source;
    /// Centre and size in screen pixels (a negative size mirrors that axis);
    /// rotation in degrees, counter-clockwise.
    Vec2 center;
    Vec2 size;
    float rotationDegrees = 0;
    /// Multiplies the texture's colour and alpha.
    Color color;
    /// Noise dissolve: 0 invisible, 1 whole; values between show a stable noise
    /// pattern (fixed per texture pixel) growing in.
    float dissolve = 1;
    /// Above zero on both axes: the source repeats across the quad every tile
    /// screen pixels, from the quad's lower-left corner as drawn before its
    /// turn, and the last tiles are cut. Zero stretches the source over the quad.
    Vec2 tile;
};

/// What a device's picture keeps from one frame to the next, which tells the
/// compositor how little it may draw.
enum class RetainedPicture {
    /// Nothing is kept: every frame draws the whole picture.
    None,
    /// The picture shown stays while no frame is drawn, but a frame that is
    /// drawn must draw all of it (a double-buffered window).
    Whole,
    /// The picture stays in the drawing buffer: a frame may redraw only some
    /// regions of it (BeginPartialFrame) and show only those.
    Regions,
};

/// Style of one run of text.
struct TextStyle {
    int pixelSize = 32;
    bool bold = false;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// Size of the picture being drawn, in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    /// What the picture keeps between frames; the default keeps nothing.
    virtual RetainedPicture Retains() const { return RetainedPicture::None; }

    /// Starts a frame that draws the whole picture.
    virtual void BeginFrame() = 0;
    /// Starts a frame that redraws only these screen rectangles (whole pixels,
    /// inside the picture, not overlapping): the rest of the picture stays as
    /// it is, and EndFrame shows only them. The caller limits every drawing
    /// call to them with SetClip. Only called while Retains() is Regions; the
    /// default starts a whole frame.
    virtual void BeginPartialFrame(const std::vector<Rect>& /*regions*/) { BeginFrame(); }
    /// A quad of this frame that a partial frame leaves as an earlier frame
    /// drew it, outside every region: it is still in the picture, though not
    /// drawn again (what the device keeps for it stays kept). Called after
    /// BeginPartialFrame, before EndFrame; the default does nothing.
    virtual void LeftAsDrawn(const DrawQuad& /*quad*/) {}
    /// Fills the clip rectangle (the whole picture without one) with an opaque colour.
    virtual void Clear(Color color) = 0;
    virtual void Draw(const DrawQuad& quad) = 0;
    /// Limits drawing to a screen rectangle (nullopt: the whole picture).
    virtual void SetClip(std::optional<Rect> screenRect) = 0;
    /// Ends the frame and shows it.
    virtual void EndFrame() = 0;
    /// A frame passed that draws nothing (nothing changed, or the picture is
    /// not shown): the picture stays as the last frame left it. For a device
    /// that keeps things for as long as frames pass; the default does nothing.
    virtual void SkipFrame() {}

    /// A texture from an image file, or nullptr (after a log line) when it cannot be read.
    virtual std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) = 0;
    /// A texture from pixels packed as 0xRRGGBBAA, rows from the top.
    virtual std::shared_ptr<Texture> CreateTexture(int width, int height, const std::vector<std::uint32_t>& rgbaPixels, std::string name) = 0;
    /// Size in pixels of a run of UTF-8 text.
    virtual Vec2 MeasureText(std::string_view utf8, const TextStyle& style) = 0;
    /// A white texture of a run of UTF-8 text on transparent, tinted when drawn.
    virtual std::shared_ptr<Texture> RenderText(std::string_view utf8, const TextStyle& style) = 0;

    /// Saves the last finished frame as PNG; false (after a log line) on failure.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

} // namespace Engine
