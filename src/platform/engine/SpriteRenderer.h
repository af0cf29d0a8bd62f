#pragma once
/// Draws a sprite at its object's place in the world: position, turn about
/// the view axis and scale, tinted by a colour, in sorting order, through its
/// material's noise dissolve ("_FullAlphaDissolveFade", when set).

#include <memory>
#include <optional>

#include "platform/engine/Material.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    /// The sprite shown; nullptr draws nothing. Shared with whoever else shows it.
    const std::shared_ptr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_Sprite = std::move(sprite); }
    /// Multiplies the sprite's colour and alpha.
    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    /// This renderer's own material (not shared with other renderers).
    Material& GetMaterial() { return m_Material; }
    const Material& GetMaterial() const { return m_Material; }

    /// The quad this renderer draws for a camera, or nothing when it shows
    /// nothing (no sprite, fully transparent, or dissolved to 0).
    std::optional<DrawQuad> MakeQuad(const CameraView& view) const;
    void DrawWorld(const CameraView& view, RenderDevice& device) override;

private:
    std::shared_ptr<Sprite> m_Sprite;
    Color m_Color;
    Material m_Material;
};

} // namespace Engine
