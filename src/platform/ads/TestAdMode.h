#pragma once
/// How the desktop test adverts behave, chosen with --ads or PIECEWISE_ADS.

#include <optional>
#include <string_view>

namespace Ads {

enum class TestAdMode {
    /// Adverts fill after a short load delay and can be watched.
    Test,
    /// Every load ends with "no fill".
    NoFill,
    /// Every load fails with a network error.
    LoadFail,
    /// Adverts load but fail when they are shown.
    DisplayFail,
    /// The SDKs never start: nothing loads, nothing is shown.
    Off,
};

/// The mode of a name ("test", "no-fill", "load-fail", "display-fail", "off"), or none.
std::optional<TestAdMode> ParseTestAdMode(std::string_view name);
/// The name of a mode, as ParseTestAdMode reads it.
std::string_view TestAdModeName(TestAdMode mode);

} // namespace Ads
