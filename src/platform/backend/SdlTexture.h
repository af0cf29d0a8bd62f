#pragma once
/// A texture of the SDL render device: the SDL texture, and the dissolved,
/// scaled and tiled copies made of it so far, each kept while it is shown.
///
/// A texture read from a file is decoded when it is first drawn and keeps no
/// copy of its pixels: it reads the file again when a dissolve or a tiling
/// needs them, and lets them go, with its dissolved copies, once it is drawn
/// whole again. The device's sweep (ReleaseUnused) lets the decoded picture
/// go, with all its copies, when it has been out of the picture shown for a
/// while, and the decoded picture alone while only its copies are shown, to
/// decode it again should it be needed again. Textures made from pixels or
/// text keep their pixels and their SDL texture for as long as they live.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/PortraitFrame.h"
#include "platform/backend/SdlRenderDevice.h"
#include "platform/engine/Texture.h"

namespace Engine {

class SdlContext;

class SdlTexture final : public Texture {
public:
    /// A block of whole tiles of a region of this texture at a tile size on screen.
    struct Tiled {
        PixelRect source;
        int tileWidth = 0;
        int tileHeight = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
    };

    /// The key of a dissolve value's copies, -1 for the whole texture.
    static int DissolveKey(float dissolve);

    /// Takes ownership of `texture` (nullptr for a file, decoded at its first
    /// draw). `argb` (ARGB8888, rows from the top) is kept unless the texture
    /// comes from `file`.
    SdlTexture(std::shared_ptr<SdlContext> context, SDL_Texture* texture, int width, int height, std::string name, std::vector<std::uint32_t> argb,
               std::filesystem::path file);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    /// The SDL texture for drawing it as it is, decoded from the file first if
    /// need be; nullptr when that fails. Counts as shown and as a use of the
    /// full-size picture in that frame.
    SDL_Texture* Handle(std::int64_t frame) const;
    /// In the picture of this frame, drawn or left as an earlier frame drew it.
    void MarkShown(std::int64_t frame) const { m_LastShown = frame; }
    /// Left in the picture as drawn from the full-size picture, which drawing
    /// it again would need: it stays decoded.
    void MarkDirectUse(std::int64_t frame) const { m_LastDirectUse = frame; }
    /// The sweep: a texture read from a file and not shown since `shownSince`
    /// lets its decoded picture and everything made from it go; otherwise,
    /// scaled copies not shown since then go, and the decoded picture of a
    /// file goes when only copies of it were shown since then and it made
    /// none since `usedSince`.
    void ReleaseUnused(std::int64_t shownSince, std::int64_t usedSince) const;

    /// The texture dissolved to the value (0 < dissolve < 1), remade only when
    /// no kept copy shows that value; nullptr when it cannot be made.
    SDL_Texture* Dissolved(float dissolve, std::int64_t frame) const;
    /// Drawn whole: what a finished dissolve kept is let go (it is made again
    /// should the texture dissolve again).
    void DropDissolved() const;

    /// A region of the texture (or of its copy `dissolved` at the dissolve key
    /// `key`; nullptr and -1 for the texture itself) scaled to a size, kept
    /// while shown; nullptr when there is none to draw with. The copy is drawn
    /// by the renderer itself, which scales a linear texture the same way when
    /// it draws it scaled and uncut, so drawing the copy unscaled gives the
    /// same pixels, and stays exact when a clip cuts it (a scaled blit under a
    /// clip samples its source up to a pixel off). A cut quad always gets its
    /// copy; an uncut one only at a size it was drawn at in an earlier frame
    /// too, so that a quad changing size every frame (a piece growing) makes none.
    SDL_Texture* Scaled(SDL_Texture* dissolved, const SDL_Rect& source, int width, int height, int key, std::int64_t frame, bool cut) const;
    /// Keeps the copy of that region and size, if there is one, as if it had
    /// just been drawn; false when there is none.
    bool KeepScaled(const SDL_Rect& source, int width, int height, int key, std::int64_t frame) const;

    /// The one colour (ARGB8888) of every pixel of a small region, found once
    /// per region by reading it back; nullopt when its pixels differ or the
    /// region is too large to look at. Such a region scales to itself under
    /// any clip, so it needs no scaled copy.
    std::optional<std::uint32_t> UniformColor(const SDL_Rect& source, std::int64_t frame) const;
    /// The region was found to be of one colour (without looking again).
    bool IsKnownUniform(const SDL_Rect& source) const;

    /// The block of the region (texture pixels, rows from the top) tiled at
    /// the given tile size, made on first use; nullptr when it cannot be made.
    const Tiled* TiledBlock(const PixelRect& source, int tileWidth, int tileHeight, std::int64_t frame) const;

    /// What this texture holds now.
    SdlTextureMemory Memory() const;

private:
    struct Variant {
        int key;
        SDL_Texture* texture;
        std::int64_t lastUsed;
    };
    /// A size a region was drawn at without a copy, and when.
    struct SeenSize {
        SDL_Rect source;
        int width;
        int height;
        int key;
        std::int64_t lastUsed;
    };
    struct ScaledCopy {
        SDL_Rect source;
        int width;
        int height;
        /// The dissolve key, or -1 for the whole texture.
        int key;
        SDL_Texture* texture;
        std::int64_t lastUsed;
    };
    /// What a region's pixels were found to be.
    struct UniformCheck {
        SDL_Rect source;
        std::optional<std::uint32_t> argb;
        std::int64_t lastUsed;
    };

    bool FromFile() const { return !m_File.empty(); }
    /// The pixels (ARGB8888, rows from the top), read from the file again
    /// when the texture came from one; empty when that fails.
    const std::vector<std::uint32_t>& Pixels() const;
    void ReleaseFilePixels() const;
    void DestroyVariants() const;
    /// Frees the scaled copies of a dissolve key (-1: of the whole texture).
    void DestroyScaledOf(int key) const;
    void DestroyScaled() const;
    void DestroyTiled() const;
    /// Frees the decoded picture and all made from it.
    void ReleaseAll() const;
    /// The SDL texture, decoded from the file first if need be, to make a
    /// copy from; nullptr when that fails.
    SDL_Texture* Decoded(std::int64_t frame) const;
    /// Makes the SDL texture from the file; a file that fails is reported once and then left alone.
    void Decode() const;
    /// Reads the region back from the renderer: its one colour, or nullopt.
    std::optional<std::uint32_t> ReadUniformColor(const SDL_Rect& source, std::int64_t frame) const;

    std::shared_ptr<SdlContext> m_Context;
    /// Made at once for pixels given and text, at the first draw for a file.
    mutable SDL_Texture* m_Texture;
    mutable std::vector<std::uint32_t> m_Pixels;
    /// The file the texture was read from; empty for pixels given or text.
    std::filesystem::path m_File;
    mutable std::int64_t m_LastShown = 0;
    mutable std::int64_t m_LastDirectUse = 0;
    /// The last frame a copy or a check was made from the decoded picture.
    mutable std::int64_t m_LastCopied = 0;
    mutable bool m_DecodeFailed = false;
    mutable std::vector<std::uint8_t> m_Noise;
    mutable std::vector<Variant> m_Variants;
    mutable std::vector<ScaledCopy> m_Scaled;
    mutable std::vector<SeenSize> m_Seen;
    mutable std::vector<Tiled> m_Tiled;
    mutable std::vector<UniformCheck> m_Uniform;
};

} // namespace Engine
