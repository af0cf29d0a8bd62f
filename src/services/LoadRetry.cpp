/*
 * Raises two to the clamped failure count; zero or less gives 1 s.
 */
#include "services/LoadRetry.h"

#include <algorithm>
#include <cmath>

namespace LoadRetry {

float Delay(int failures)
{
    return std::exp2(static_cast<float>(std::clamp(failures, 0, MAXIMUM_EXPONENT)));
}

} // namespace LoadRetry
