/*
 * Maps test advert modes to names and back through one table, so both directions share a spelling.
 * Matching is exact: "no-fill" gives NoFill, "No-Fill" gives none.
 */
#include "platform/ads/TestAdMode.h"

#include <array>
#include <utility>

namespace Ads {

namespace {
constexpr std::array<std::pair<TestAdMode, std::string_view>, 5> NAMES{{
    {TestAdMode::Test, "test"},
    {TestAdMode::NoFill, "no-fill"},
    {TestAdMode::LoadFail, "load-fail"},
    {TestAdMode::DisplayFail, "display-fail"},
    {TestAdMode::Off, "off"},
}};
} // namespace

std::optional<TestAdMode> ParseTestAdMode(std::string_view name)
{
    for (const auto& [mode, modeName] : NAMES)
        if (modeName == name)
            return mode;
    return std::nullopt;
}

std::string_view TestAdModeName(TestAdMode mode)
{
    for (const auto& [candidate, name] : NAMES)
        if (candidate == mode)
            return name;
    // Reached only by a value that is not in the table.
    return "test";
}

} // namespace Ads
