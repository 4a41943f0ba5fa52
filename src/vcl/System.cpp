// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/System.h"

#include <charconv>
#include <chrono>

namespace {

std::uint32_t NextRandom32()
{
    constexpr std::uint64_t multiplier = 6364136223846793005ULL;
    constexpr std::uint64_t increment = 1442695040888963407ULL;
    const std::uint64_t old = RandSeed;
    RandSeed = old * multiplier + increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

// SplitMix64 finaliser: spreads the clock's low-order changes over all bits.
std::uint64_t Mix(std::uint64_t z)
{
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

}  // namespace

void Randomize()
{
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    RandSeed = Mix(static_cast<std::uint64_t>(wall)) ^ Mix(static_cast<std::uint64_t>(steady) + 1U);
}

std::int32_t Random(std::int32_t range)
{
    if (range <= 0)
        return 0;
    // Lemire's multiply-and-reject: the high half of a 64-bit product is
    // uniform once the few low values that would favour some results are
    // thrown back.
    const auto n = static_cast<std::uint32_t>(range);
    std::uint64_t product = std::uint64_t{NextRandom32()} * n;
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
        const std::uint32_t threshold = (0U - n) % n;
        while (low < threshold) {
            product = std::uint64_t{NextRandom32()} * n;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::int32_t>(product >> 32U);
}

String IntToStr(std::int32_t value)
{
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return String(digits, result.ptr);
}
