#include "toolbox/views/PatternList.h"

#include <algorithm>

#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"

namespace {

constexpr int16_t kPatternListNumber = 9000;

}  // namespace

std::vector<FillPattern> ReadPatternList() {
  std::vector<FillPattern> patterns;
  VResourceFile* file = ProgramResourceFile();
  if (!file) return patterns;
  bool owned = false;
  TbHandle list = file->GetResource(TbFourCC("PAT#"), kPatternListNumber, &owned);
  if (!list) return patterns;
  const auto* data = static_cast<const uint8_t*>(file->LockResourceData(list));
  const int32_t size = file->GetResourceSize(list);
  if (data && size >= 2) {
    const int32_t count = std::min<int32_t>((data[0] << 8) | data[1], (size - 2) / 8);
    for (int32_t k = 0; k < count; ++k) {
      FillPattern pattern{};
      std::copy_n(data + 2 + 8 * k, 8, pattern.begin());
      patterns.push_back(pattern);
    }
  }
  file->UnlockResourceData(list);
  if (owned) file->ReleaseResourceHandle(list);
  return patterns;
}
