/*
 * Turns a time point into fixed-width UTC text with whole seconds, so names sorted as text sort by
 * time.
 */
#include "platform/engine/UtcStamp.h"

#include <ctime>

namespace Engine {

std::string CompactUtcStamp(std::chrono::system_clock::time_point moment)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

} // namespace Engine
