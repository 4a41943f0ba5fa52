// The rule of an exercise, drawn with no window: the divisor rows, the
// three colors and the instruction sentence.
#include "exercise/ExerciseState.h"
#include "exercise/NewExercise.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// The eight rows as a teacher reads them, written here and not taken from
// the program.
const std::pair<int, int> rows[8] = {{2, 3}, {2, 5}, {2, 9}, {3, 4}, {3, 5}, {4, 5}, {4, 9}, {5, 9}};

// Whatever the seed, ChooseDivisors takes the row that one draw over 8 names.
TEST(ChooseDivisors, EveryRowGivesItsTwoDivisors)
{
    std::set<int> seen;
    for (std::uint64_t n = 1; seen.size() < 8 && n < 1000; ++n) {
        const std::uint64_t seed = n * 0x9E3779B97F4A7C15ULL;  // spread over the whole state
        RandSeed = seed;
        const int row = Random(8);
        RandSeed = seed;
        ChooseDivisors();
        EXPECT_EQ(std::make_pair(int{divisor1}, int{divisor2}), rows[row]) << "row " << row + 1;
        seen.insert(row);
    }
    EXPECT_EQ(seen.size(), 8U) << "every row was reached";
}

}  // namespace
