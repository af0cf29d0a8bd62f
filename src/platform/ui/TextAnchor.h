#pragma once
/// Where content sits inside a rectangle: text inside a label, children inside a layout group.

namespace Engine {

/// Vertical part first (upper, middle, lower), then horizontal (left, centre, right).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// 0 for left, 0.5 for centre, 1 for right.
constexpr float HorizontalFraction(TextAnchor anchor)
{
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

/// 1 for upper, 0.5 for middle, 0 for lower.
constexpr float VerticalFraction(TextAnchor anchor)
{
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

} // namespace Engine
