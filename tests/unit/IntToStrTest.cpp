// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/System.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>

namespace {

struct Case {
    std::int32_t value;
    const char* text;
};
// googletest finds this by argument-dependent lookup and shows the number in failures, not the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.value; }

class IntToStrTest : public ::testing::TestWithParam<Case> {};

// Whatever the user's locale, no digit grouping and no leading zeros.
TEST_P(IntToStrTest, WritesPlainDecimalDigits)
{
    // The empty name selects the environment's locale; a program starts in "C".
    std::setlocale(LC_ALL, "");
    EXPECT_EQ(IntToStr(GetParam().value), GetParam().text);
    // Reached even after a mismatch, since EXPECT_EQ does not return, so later tests get "C" back.
    std::setlocale(LC_ALL, "C");
}

// The minimum has no positive 32-bit counterpart, so plain negation would overflow.
INSTANTIATE_TEST_SUITE_P(Values, IntToStrTest,
                         ::testing::Values(Case{0, "0"}, Case{9, "9"}, Case{11, "11"}, Case{405, "405"},
                                           Case{9999, "9999"}, Case{1234567, "1234567"}, Case{-42, "-42"},
                                           Case{std::numeric_limits<std::int32_t>::min(), "-2147483648"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names allow no minus sign, so the index serves: -42 is case6.
                             return "case" + std::to_string(info.index);
                         });

}  // namespace
