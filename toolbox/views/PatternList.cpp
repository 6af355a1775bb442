/*
 * Turns the pattern resource into a vector of 8-byte arrays, one for each whole pattern in the
 * data.
 */
#include "toolbox/views/PatternList.h"

#include <algorithm>

#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/views/ControlTemplate.h"

namespace {

constexpr int16_t kPatternListNumber = 9000;

}  // namespace

std::vector<FillPattern> ReadPatternList() {
  std::vector<FillPattern> patterns;
  const ControlTemplate list(ProgramResourceFile(), TbFourCC("PAT#"), kPatternListNumber);
  if (!list.IsFound()) return patterns;
  // The count is stored high byte first. With 18 bytes of data, at most (18 - 2) / 8 = 2 patterns
  // are read.
  const int32_t count = std::min<int32_t>((list.GetByte(0) << 8) | list.GetByte(1), (list.GetSize() - 2) / 8);
  for (int32_t k = 0; k < count; ++k) {
    FillPattern pattern{};
    for (int32_t row = 0; row < 8; ++row) pattern[size_t(row)] = list.GetByte(2 + 8 * k + row);
    patterns.push_back(pattern);
  }
  return patterns;
}
