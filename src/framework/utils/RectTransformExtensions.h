#pragma once
/// Edge offsets of a rectangle transform set one at a time, keeping the other
/// coordinate of the corner they move: the left and bottom edges are the
/// lower-left offset, the right and top edges the upper-right one (measured
/// inwards from the anchors, so a positive right or top pulls the edge in).

namespace Engine {
class RectTransform;
} // namespace Engine

namespace Orvel::Utils {

class RectTransformExtensions {
public:
    /// Static only.
    RectTransformExtensions() = delete;

    /// The left edge `left` units right of its anchor.
    static void SetLeft(Engine::RectTransform& rt, float left);
    /// The right edge `right` units left of its anchor.
    static void SetRight(Engine::RectTransform& rt, float right);
    /// The top edge `top` units below its anchor.
    static void SetTop(Engine::RectTransform& rt, float top);
    /// The bottom edge `bottom` units above its anchor.
    static void SetBottom(Engine::RectTransform& rt, float bottom);
};

} // namespace Orvel::Utils
