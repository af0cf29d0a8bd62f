#pragma once
/// The compact UTC time stamp ("20261223T101500Z") that names copies kept
/// aside, such as damaged saves.

#include <chrono>
#include <string>

namespace Engine {

/// The moment in UTC as yyyymmddThhmmssZ.
std::string CompactUtcStamp(std::chrono::system_clock::time_point moment);

} // namespace Engine
