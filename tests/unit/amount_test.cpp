// The checked amount arithmetic at the edges of the 32-bit range, and the amount texts
// that must never show a wrapped value: a negation of the smallest amount, and typed
// text beyond the range.
#include "files/amount.h"
#include "files/text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr std::optional<Amount> NONE = std::nullopt;

TEST(AmountArithmetic, SumsAndDifferencesAtTheEdges) {
    struct Case {
        Amount a, b;
        std::optional<Amount> sum, difference;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {-1, 0, -1, -1},
        {0, -1, -1, 1},
        {-1, -1, -2, 0},
        {AMOUNT_MAX, 0, AMOUNT_MAX, AMOUNT_MAX},
        {AMOUNT_MIN, 0, AMOUNT_MIN, AMOUNT_MIN},
        {AMOUNT_MAX, 1, NONE, AMOUNT_MAX - 1},
        {AMOUNT_MAX, -1, AMOUNT_MAX - 1, NONE},
        {AMOUNT_MIN, -1, NONE, AMOUNT_MIN + 1},
        {AMOUNT_MIN, 1, AMOUNT_MIN + 1, NONE},
        {0, AMOUNT_MIN, AMOUNT_MIN, NONE},             // 0 - MIN is MAX + 1
        {-1, AMOUNT_MIN, NONE, AMOUNT_MAX},            // -1 - MIN just fits
        {0, AMOUNT_MAX, AMOUNT_MAX, -AMOUNT_MAX},
        {AMOUNT_MAX, AMOUNT_MIN, -1, NONE},
        {AMOUNT_MIN, AMOUNT_MAX, -1, NONE},
        {AMOUNT_MAX, AMOUNT_MAX, NONE, 0},
        {AMOUNT_MIN, AMOUNT_MIN, NONE, 0},
        {2147483000, 99999900, NONE, 2047483100},      // a balance and the largest typed amount
        {2147483000, 647, AMOUNT_MAX, 2147482353},     // just fits
        {2147483000, 648, NONE, 2147482352},           // just does not
        {-2147483000, -648, AMOUNT_MIN, -2147482352},  // just fits
        {-2147483000, -649, NONE, -2147482351},        // just does not
        {-2147483000, 649, -2147482351, NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(amount_add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(amount_add(c.b, c.a), c.sum) << c.b << " + " << c.a;
        EXPECT_EQ(amount_sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

TEST(AmountArithmetic, EveryAmountButTheSmallestNegates) {
    const std::pair<Amount, std::optional<Amount>> cases[] = {
        {0, 0},
        {1, -1},
        {-1, 1},
        {99999999, -99999999},
        {AMOUNT_MAX, AMOUNT_MIN + 1},
        {AMOUNT_MIN + 1, AMOUNT_MAX},
        {AMOUNT_MIN, NONE},
    };
    for (const auto& [a, negation] : cases) EXPECT_EQ(amount_negate(a), negation) << a;
    static_assert(amount_add(AMOUNT_MAX, 1) == NONE, "usable in constant expressions");
}

TEST(AmountArithmetic, ANegatedAmountShowsItsTrueValue) {
    const std::pair<Amount, const char*> cases[] = {
        {0, "     .00"},      {5, "    -.05"},         {-5, "     .05"},
        {1250, "  -12.50"},   {-1250, "   12.50"},      {AMOUNT_MAX, "-21474836.47"},
        {AMOUNT_MIN, "21474836.48"},   // the smallest amount, whose negation is no amount
    };
    for (const auto& [a, text] : cases) EXPECT_EQ(negated_amount_string(a), text) << a;
}

TEST(AmountArithmetic, TextBeyondTheRangeGivesTheNearestAmount) {
    const std::pair<const char*, Amount> cases[] = {
        {"21474836.47", AMOUNT_MAX},      {"-21474836.48", AMOUNT_MIN},
        {"21474836.48", AMOUNT_MAX},      {"-21474836.49", AMOUNT_MIN},
        {"99999999999.99", AMOUNT_MAX},   {"-99999999999.99", AMOUNT_MIN},
        {"999999999999999999999999.99", AMOUNT_MAX},
    };
    for (const auto& [text, cents] : cases) EXPECT_EQ(amount_from_text(text), cents) << text;
}

}  // namespace
