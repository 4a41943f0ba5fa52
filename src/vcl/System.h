// SPDX-License-Identifier: GPL-3.0-or-later
// Run-time services the program needs: the base object, notify events,
// the pseudo-random generator and the decimal text of an integer.
// Plain C++, the same on every platform, and usable with no window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using String = std::string;  // UTF-8 text, converted at the widget boundary

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An event handler receives the object whose event fired.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// The generator's whole state. Assigning it replays a series of draws.
// PCG32 (O'Neill): a 64-bit linear congruential state with a permuted
// 32-bit output, small and fast enough to draw an exercise in well under
// a microsecond.
inline std::uint64_t RandSeed = 0;

// Seeds the generator from the system clock, so that each start differs.
void Randomize();

// A whole number from 0 to range - 1, every value equally likely (no
// modulo bias). A range of 0 or less gives 0 and draws nothing.
std::int32_t Random(std::int32_t range);

// Plain decimal digits with a leading '-' for negatives: no grouping and no
// locale, whatever the user's settings.
String IntToStr(std::int32_t value);
