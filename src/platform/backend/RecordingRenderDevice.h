#pragma once
/// A render device without SDL video for tests and headless checks: it keeps
/// every call of the frame in order (quads, clears, clip changes) and every
/// texture made, measures text as 0.5 × pixel size per character by pixel
/// size high, and reads image sizes with SDL_image (no window needed). It
/// says it keeps no picture unless told otherwise (SetRetains), so by default
/// every frame is drawn whole.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/RenderDevice.h"

namespace Engine {

class RecordingRenderDevice final : public RenderDevice {
public:
    /// One recorded call.
    struct Command {
        enum class Kind { BeginFrame, Clear, Draw, SetClip, EndFrame, LeftAsDrawn };
        Kind kind = Kind::Draw;
        /// Kind::BeginFrame: the regions of a partial frame; empty for a whole one.
        std::vector<Rect> regions;
        /// Kind::Draw and Kind::LeftAsDrawn
        DrawQuad quad;
        /// Kind::Clear
        Color color;
        /// Kind::SetClip
        std::optional<Rect> clip;
    };
    /// How a texture was made.
    enum class TextureSource { File, Pixels, Text };
    /// A texture of this device; Name() is the file stem, the given name or the text.
    class RecordedTexture final : public Texture {
    public:
        RecordedTexture(int width, int height, std::string name, TextureSource source, std::vector<std::uint32_t> rgbaPixels = {})
            : Texture(width, height, std::move(name)), m_Source(source), m_Pixels(std::move(rgbaPixels))
        {
        }
        TextureSource Source() const { return m_Source; }
        /// Pixels given to CreateTexture (0xRRGGBBAA, rows from the top); empty otherwise.
        const std::vector<std::uint32_t>& Pixels() const { return m_Pixels; }

    private:
        TextureSource m_Source;
        std::vector<std::uint32_t> m_Pixels;
    };

    /// A texture made by this device, held weakly so the device never keeps one alive.
    struct MadeTexture {
        std::string name;
        int width = 0;
        int height = 0;
        TextureSource source = TextureSource::Pixels;
        std::weak_ptr<RecordedTexture> texture;
    };

    explicit RecordingRenderDevice(int width = 720, int height = 1280);

    /// Changes the picture size (as a window resize would).
    void SetSize(int width, int height);
    /// Keep the calls of every frame (true) or only of the latest one, which
    /// BeginFrame starts afresh (false, the default).
    void KeepAllFrames(bool keep) { m_KeepAllFrames = keep; }
    /// What the device says it keeps between frames (RetainedPicture::None by default).
    void SetRetains(RetainedPicture retains) { m_Retains = retains; }

    /// Recorded calls in order.
    const std::vector<Command>& Commands() const { return m_Commands; }
    /// The recorded quads alone, in order.
    std::vector<DrawQuad> Draws() const;
    /// Frames ended so far.
    int FramesEnded() const { return m_FramesEnded; }
    /// Frames skipped so far (SkipFrame), which record no command.
    int FramesSkipped() const { return m_FramesSkipped; }
    /// Every texture made, in order of making.
    const std::vector<MadeTexture>& Textures() const { return m_Textures; }

    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }
    RetainedPicture Retains() const override { return m_Retains; }
    void BeginFrame() override;
    /// Starts a recorded frame whose BeginFrame command carries the regions.
    void BeginPartialFrame(const std::vector<Rect>& regions) override;
    /// Recorded as a command of its own kind.
    void LeftAsDrawn(const DrawQuad& quad) override;
    void Clear(Color color) override;
    void Draw(const DrawQuad& quad) override;
    void SetClip(std::optional<Rect> screenRect) override;
    void EndFrame() override;
    void SkipFrame() override { ++m_FramesSkipped; }
    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) override;
    std::shared_ptr<Texture> CreateTexture(int width, int height, const std::vector<std::uint32_t>& rgbaPixels, std::string name) override;
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style) override;
    std::shared_ptr<Texture> RenderText(std::string_view utf8, const TextStyle& style) override;
    /// There are no pixels to save: logs that and returns false.
    bool SaveScreenshot(const std::filesystem::path& file) override;

private:
    std::shared_ptr<Texture> Keep(std::shared_ptr<RecordedTexture> texture);

    int m_Width;
    int m_Height;
    bool m_KeepAllFrames = false;
    RetainedPicture m_Retains = RetainedPicture::None;
    int m_FramesEnded = 0;
    int m_FramesSkipped = 0;
    std::vector<Command> m_Commands;
    std::vector<MadeTexture> m_Textures;
};

} // namespace Engine
