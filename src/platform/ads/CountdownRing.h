#pragma once
/// A ring that empties as a countdown runs: a faint full track with an arc
/// over it that shrinks clockwise from the top. The picture is drawn into a
/// texture of the render device, again only when the arc has changed by a
/// visible step; without a render device it only keeps its progress.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {
class Image;
class Texture;
} // namespace Engine

namespace Ads {

class CountdownRing : public Engine::Component {
public:
    /// Side of the ring's texture in pixels.
    static constexpr int TEXTURE_SIZE = 256;
    /// Steps of the arc over a whole turn: the texture is redrawn at most this often per countdown.
    static constexpr int STEPS = 120;

    /// Colour of the arc that shows the time left.
    Engine::Color m_ArcColor{1, 1, 1, 1};
    /// Colour of the track under the arc.
    Engine::Color m_TrackColor{1, 1, 1, 0.2f};
    /// Thickness of the ring as a fraction of its radius.
    float m_Thickness = 0.12f;

    /// The share of the ring still shown, 1 (full) to 0 (empty); the first
    /// call draws the ring into the image on this object.
    void SetRemaining(float remaining);
    /// The share shown now.
    float Remaining() const { return m_Remaining; }

private:
    /// Works out each pixel's angle and coverage for the present thickness.
    void MeasurePixels();
    void Redraw(int step);

    float m_Remaining = 1;
    int m_DrawnStep = -1;
    /// Per pixel: its angle clockwise from the top (0 to 1 of a turn) and its
    /// coverage of the ring (0 to 1), worked out once.
    std::vector<float> m_Angles;
    std::vector<float> m_Coverage;
};

} // namespace Ads
