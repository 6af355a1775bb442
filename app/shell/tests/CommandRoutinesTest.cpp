#include <gtest/gtest.h>

#include "language/core/CommandDispatch.h"
#include "language/commands/CommandTable.h"

namespace {

// The numbers of the commands over records, selections, variables and arrays, tables and fields,
// queries and sorts, relations, subrecords, sets, formats, numbers and texts, method contexts, the
// clipboard and menus, windows and the screen, indexes and the journal, web connections and
// selections to arrays, as ranges: with the programs' hooks in, each has its routine, and a client
// carries it out (none is one the client does nothing for).
TEST(CommandRoutines, EveryCommandOfTheFamiliesHasItsRoutine) {
  const struct {
    int16_t first, last;
  } kCommands[] = {
      {1, 4}, {7, 16}, {23, 33}, {35, 37}, {42, 45}, {47, 53}, {56, 59}, {61, 62}, {64, 68}, {70, 70},
      {72, 73}, {76, 76}, {83, 83}, {89, 91}, {94, 95}, {98, 99}, {102, 102}, {105, 105}, {107, 110},
      {112, 114}, {116, 122}, {140, 140}, {145, 150}, {152, 152}, {154, 155}, {160, 160}, {169, 171},
      {176, 180}, {184, 185}, {187, 191}, {195, 195}, {198, 200}, {202, 204}, {207, 208}, {212, 213},
      {218, 226}, {229, 234}, {242, 246}, {252, 260}, {262, 263}, {273, 274}, {277, 277}, {279, 280},
      {282, 286}, {291, 293}, {295, 296}, {298, 298}, {300, 301}, {304, 310}, {314, 316}, {328, 328},
      {331, 334}, {341, 341}, {344, 348}, {351, 352}, {354, 354}, {360, 360}, {362, 363}, {365, 365},
      {367, 371}, {392, 396}, {400, 400}, {404, 405}, {411, 413}, {422, 426}, {428, 428}, {430, 432},
      {435, 450}, {452, 454}, {456, 456}, {523, 524}, {542, 542}, {561, 561}, {600, 602}, {604, 604},
      {623, 623}, {635, 635}, {640, 644}, {646, 647}, {653, 654}, {656, 656}, {661, 662}, {668, 669},
      {676, 676}, {684, 687}, {699, 699}, {704, 705}, {715, 716}, {718, 718}, {803, 810}, {814, 816},
      {827, 827}, {890, 890}, {899, 899}, {902, 903}, {907, 908}, {910, 911}, {919, 920}
  };
  int count = 0;
  for (const auto& r : kCommands)
    for (int16_t n = r.first; n <= r.last; ++n) {
      ++count;
      EXPECT_NE(RegisteredCommandRoutine(n), nullptr) << "command " << n;
      EXPECT_NE(ClassifyCommand(n, false), CommandKind::kNothing) << "command " << n;
      EXPECT_NE(ClassifyCommand(n, false), CommandKind::kRefused) << "command " << n;
    }
  EXPECT_EQ(count, 294);
}

}  // namespace
