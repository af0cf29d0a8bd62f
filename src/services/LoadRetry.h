#pragma once
/// The growing wait before an advert load is tried again, the same for every
/// format: after the n-th failure in a row, 2^min(n, 6) seconds (2, 4, 8, 16,
/// 32, then 64 s for as long as loads fail).

namespace LoadRetry {

/// Longest back-off exponent: loads are retried at most 64 s apart.
inline constexpr int MAXIMUM_EXPONENT = 6;

/// Seconds before the next load after `failures` failed loads in a row.
float Delay(int failures);

} // namespace LoadRetry
