// Money in cents and the one arithmetic every balance of both programs goes through:
// sums, differences and negations that give no result when the true value leaves the
// 32-bit range, so that no balance ever wraps.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>

using Amount = int32_t;   // money in cents

constexpr Amount AMOUNT_MAX = std::numeric_limits<Amount>::max();   // 21474836.47
constexpr Amount AMOUNT_MIN = std::numeric_limits<Amount>::min();   // -21474836.48

// A value worked out in 64 bits, where no sum or negation of two amounts can overflow,
// as an Amount when it fits; none when it does not.
constexpr std::optional<Amount> amount_in_range(int64_t cents) {
    if (cents < AMOUNT_MIN || cents > AMOUNT_MAX) return std::nullopt;
    return static_cast<Amount>(cents);
}

constexpr std::optional<Amount> amount_add(Amount a, Amount b) {
    return amount_in_range(static_cast<int64_t>(a) + b);
}

constexpr std::optional<Amount> amount_sub(Amount a, Amount b) {
    return amount_in_range(static_cast<int64_t>(a) - b);
}

// The smallest amount has no negation among amounts (21474836.48 does not fit): none.
constexpr std::optional<Amount> amount_negate(Amount a) {
    return amount_in_range(-static_cast<int64_t>(a));
}
