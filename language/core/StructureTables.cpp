#include "language/core/StructureTables.h"

#include <cstring>
#include <vector>

#include "language/core/LanguageCoreState.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr int32_t kTablesAt = 0;
constexpr int32_t kTableListAt = 64;
constexpr int32_t kTableListEntrySize = 14;
constexpr int16_t kIncomplete = -1;

int16_t Word(TbHandle h, int32_t at) {
  int16_t value = 0;
  if (h && *h && TbGetHandleSize(h) >= at + 2) std::memcpy(&value, *h + at, 2);
  return value;
}

}  // namespace

StructureOpeningState& Opening() { return CurrentLanguageCoreState().structureOpening; }

void BeginStructureOpening(bool upgradeMode) { Opening() = StructureOpeningState{false, 0, upgradeMode}; }

void MarkOpeningFailed(int16_t error) {
  Opening().failed = true;
  Opening().lastError = error;
}

bool OpeningFailed() { return Opening().failed; }
int16_t LastOpeningError() { return Opening().lastError; }
bool StructureUpgradeMode() { return Opening().upgradeMode; }

int16_t LoadStructureTables(TbHandle* baseParameters) {
  TbHandle base = GetPseudoResource(kBaseParametersType, 0, false);
  *baseParameters = base;
  const int16_t tables = Word(base, kTablesAt);
  if (!base || tables < 0 ||
      int64_t(kTableListAt) + int64_t(kTableListEntrySize) * (tables + 1) > TbGetHandleSize(base))
    return kIncomplete;
  std::vector<int16_t> fieldCounts;
  for (int16_t t = 1; t <= tables; ++t) {
    TbHandle descriptor = nullptr;
    if (int16_t error = LoadTableDefinition(&descriptor, Word(base, kTableListAt + kTableListEntrySize * t)))
      return error;
    std::memcpy(*descriptor + kDescriptorTableNumber, &t, 2);
    SetTableDescriptor(t, descriptor);
    fieldCounts.push_back(DescriptorFieldCount(descriptor));
  }
  SetStructureCounts(fieldCounts);
  return 0;
}
