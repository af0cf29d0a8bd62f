#pragma once
/// Images that drawing uses. A texture is made by the render device (from a
/// file, from pixels, or from text); a sprite is a named region of a texture
/// with a size in world units (in canvas units for interface images) and
/// the edges a sliced image keeps.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace Engine {

/// Pixels held by a render device. Shared by every sprite that shows it.
class Texture {
public:
    virtual ~Texture() = default;
    /// Size in pixels.
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    /// The file name without folder and extension, or a name given at making.
    const std::string& Name() const { return m_Name; }
    /// A number no other texture of this process has had, so that a texture
    /// made at the address of a freed one still reads as another picture.
    std::uint64_t Id() const { return m_Id; }

protected:
    Texture(int width, int height, std::string name);

private:
    int m_Width;
    int m_Height;
    std::string m_Name;
    std::uint64_t m_Id;
};

/// The edges of a sprite that a sliced image keeps at their own size while
/// its middle stretches, in texture pixels from each side of the sprite's rect.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    /// No edge is kept: the whole sprite stretches.
    bool IsEmpty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

/// A region of a texture. `rect` is in texture pixels with the origin at the
/// texture's lower-left corner; the pivot is a fraction of the rect.
struct Sprite {
    /// The texture shown; nullptr draws nothing.
    std::shared_ptr<Texture> texture;
    /// The region shown, in texture pixels.
    Rect rect;
    /// The image's file name without its extension, or a given name.
    std::string name;
    /// Texture pixels per world unit, and per canvas unit where an image shows
    /// the sprite at its own size (sliced borders, tiles).
    float pixelsPerUnit = 100;
    /// The point of the rect at the object's position, as a fraction of its size.
    Vec2 pivot{0.5f, 0.5f};
    /// Edges kept unstretched by sliced images (from the image's metadata).
    SpriteBorder border;

    /// Size in world units.
    Vec2 SizeInUnits() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    /// A sprite showing the whole texture.
    static std::shared_ptr<Sprite> WholeTexture(std::shared_ptr<Texture> texture, std::string name, float pixelsPerUnit = 100);
};

} // namespace Engine
