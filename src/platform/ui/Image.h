#pragma once
/// A widget that shows a sprite stretched over its rectangle, tinted by its
/// colour; without a sprite it fills the rectangle with the colour.

#include <memory>

#include "platform/engine/Texture.h"
#include "platform/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    /// The sprite shown, shared with its loader; nullptr fills the rectangle with the colour.
    const std::shared_ptr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_Sprite = std::move(sprite); }

    /// One quad over the rectangle.
    void Draw(const GraphicDrawArgs& args) override;

private:
    std::shared_ptr<Sprite> m_Sprite;
};

} // namespace Engine
