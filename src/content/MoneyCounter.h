#pragma once
/// The coin counter of the screens' headers: a white pill with the coin and
/// the player's money in a label of fixed width, carrying the DisplayScore
/// that counts a claimed reward in.

#include "content/ScreenKit.h"

class DisplayScore;

namespace Content {

/// Size of the counter on the reference canvas (72 tall with a 6-unit shadow).
inline constexpr Engine::Vec2 MONEY_COUNTER_SIZE{168, 78};

/// Adds the counter under parent at the placement; returns its DisplayScore.
DisplayScore& AddMoneyCounter(Engine::Object& parent, const Kit::Placement& placement);

} // namespace Content
