#include "language/callback/StructurePluginList.h"

#include <cstring>

#include "language/callback/CallBackState.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/NameComparison.h"

namespace {

constexpr TbTypeCode kTypeStructurePlugins = TbFourCC("CPEL");
constexpr int32_t kListHeadSize = 4;
constexpr int16_t kNoFile = -1;

std::vector<StructurePluginRecord>& List() { return TheCallBackState().structurePlugins; }

}  // namespace

void LoadStructurePluginList() {
  List().clear();
  TbHandle h = GetPseudoResource(kTypeStructurePlugins, 0, false);
  if (!h || !*h) return;
  const int32_t size = TbGetHandleSize(h);
  int16_t count = 0;
  if (size >= kListHeadSize) std::memcpy(&count, *h, sizeof count);
  // The count is bounded by the records the resource really holds.
  const int64_t held = size >= kListHeadSize ? (int64_t(size) - kListHeadSize) / kStructurePluginRecordSize : 0;
  if (count < 0) count = 0;
  if (count > held) count = int16_t(held);
  for (int16_t i = 0; i < count; ++i) {
    const unsigned char* record = reinterpret_cast<const unsigned char*>(*h) + kListHeadSize + i * kStructurePluginRecordSize;
    StructurePluginRecord r{};
    r.name[0] = record[0] > kStructurePluginNameLimit ? kStructurePluginNameLimit : record[0];
    std::memcpy(r.name + 1, record + 1, r.name[0]);
    r.resFile = kNoFile;
    List().push_back(r);
  }
}

void RecordPluginResourceFile(const unsigned char* name, int16_t resFile) {
  for (StructurePluginRecord& r : List())
    if (CompareNames(r.name, name) == 0) r.resFile = resFile;
}

int16_t StructurePluginCount() { return int16_t(List().size()); }

int16_t StructurePluginFile(int16_t position) {
  if (position < 0 || position >= StructurePluginCount()) return kNoFile;
  return List()[size_t(position)].resFile;
}
