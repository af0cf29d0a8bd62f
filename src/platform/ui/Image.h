#pragma once
/// A widget that shows a sprite in its rectangle, tinted by its colour:
/// stretched over it, fitted inside it keeping the picture's aspect, sliced
/// in nine by the sprite's border, or tiled. Without a sprite it fills the
/// rectangle with the colour.

#include <memory>

#include "platform/engine/Texture.h"
#include "platform/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    /// How the sprite covers the rectangle.
    enum class Type {
        /// Stretched over the rectangle, or fitted inside it with m_PreserveAspect.
        Simple,
        /// Nine slices: the corners of the sprite's border at their own size,
        /// the edges stretched along themselves, the middle both ways. Borders
        /// that do not fit shrink together. A sprite without border stretches.
        Sliced,
        /// The sprite repeated at its own size from the rectangle's lower-left
        /// corner; the last tiles are cut.
        Tiled,
    };

    /// How the sprite covers the rectangle.
    Type m_Type = Type::Simple;
    /// Simple only: the picture keeps its aspect, as large as fits and centred.
    bool m_PreserveAspect = false;

    /// The sprite shown, shared with its loader; nullptr fills the rectangle with the colour.
    /// Its own size, in canvas units, is its pixels over its pixels per unit.
    const std::shared_ptr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_Sprite = std::move(sprite); }

    /// One quad, or nine for a sliced sprite.
    void Draw(const GraphicDrawArgs& args) override;

private:
    void DrawSliced(const GraphicDrawArgs& args, Color color) const;

    std::shared_ptr<Sprite> m_Sprite;
};

} // namespace Engine
