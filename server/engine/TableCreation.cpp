// TableCreation: the structure's records follow the structure editor's layouts: the table list's
// 14-byte entries at 64 + 14 n of 'PRQ9' 0 (the definition's id at 0, the owner group at 10), the
// 32-byte names of 'WNQ9' 0, the form list's id at offset 4 of the definition.
#include "server/engine/TableCreation.h"

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/values/StructureCounts.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataFile.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/EngineStructureServices.h"
#include "server/engine/Records.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr int16_t kTableNameList = 22;
constexpr int16_t kTableNameItem = 15;
constexpr int16_t kPlaceShift = 9;
constexpr int32_t kStructureHeadSize = 78;
constexpr int32_t kTableListEntrySize = 14;
constexpr int32_t kTableEntryBase = 64;
constexpr int32_t kTableEntryOwner = 10;
constexpr int32_t kNameSlot = 32;
constexpr int32_t kFormListSize = 6;
constexpr int32_t kDescriptorFormList = 4;

// Enlarges a handle and never shrinks it; the added bytes are zeroed, so a new entry starts
// without leftovers. Success is judged by reading the size again after the request.
bool Grow(TbHandle h, int32_t size) {
  const int32_t had = TbGetHandleSize(h);
  if (size <= had) return true;
  TbSetHandleSize(h, size);
  if (TbGetHandleSize(h) != size) return false;
  std::memset(*h + had, 0, size_t(size - had));
  return true;
}

}  // namespace

// The number is not reserved: it stays the same until a definition has been added and the
// structure's counts are set again.
int16_t NextTableNumber() { return int16_t(StructureTableCount() + 1); }

void DefaultTableName(int16_t table, unsigned char name[256]) {
  TbGetIndString(name, kTableNameList, kTableNameItem);
  const std::string number = std::to_string(table);
  // The digits are kept whole and the base name gives way, so that the result fits in 31
  // characters: a base of 30 with table 12 is cut to 29, and the length byte becomes 31.
  const int32_t length = name[0] + int32_t(number.size()) > kNameSlot - 1 ? kNameSlot - 1 - int32_t(number.size()) : name[0];
  std::memcpy(name + 1 + length, number.data(), number.size());
  name[0] = uint8_t(length + int32_t(number.size()));
}

TbHandle NewTableDefinition(int16_t table, int16_t left, int16_t top, const unsigned char* name) {
  // Each further table is placed 9 units lower and to the right: table 1 has no shift, table 3 has
  // 18.
  const int16_t shift = int16_t(kPlaceShift * (table - 1));
  return Installed<EngineStructureServices>().newTableDefinition(int16_t(left + shift), int16_t(top + shift), name,
                                                                 table);
}

int16_t AddTableDefinition(TbHandle d, const unsigned char* name) {
  // From the call on the definition belongs to this method, so the early exits dispose of it and
  // the caller must not use it after them.
  if (CurPseudoResFile() == 0) {
    TbDisposeHandle(d);
    return -4;
  }
  TbHandle head = GetPseudoResource(kStructureHeadType, 0, true);
  TbHandle names = GetPseudoResource(kTableNamesType, 0, true);
  if (!head || !names || !*head) {
    TbDisposeHandle(d);
    return -4;
  }
  const int16_t table = NextTableNumber();
  TbHandle forms = TbNewHandleClear(kFormListSize);
  if (!d || !forms) {
    TbDisposeHandle(d);
    TbDisposeHandle(forms);
    return kEngineNoMemory;
  }
  const int16_t formsId = UniquePseudoResourceID(kFormListType);
  const int16_t definitionId = UniquePseudoResourceID(kTableDefinitionType);
  // The definition refers to its form list by id, so the id is written before either becomes a
  // resource.
  std::memcpy(*d + kDescriptorFormList, &formsId, 2);
  // Table numbers start at 1, so the first entry lies at 64 + 14 = 78 and the second at 92, which
  // needs a head of at least 106 bytes.
  const int32_t entry = kTableEntryBase + kTableListEntrySize * table;
  if (!AddPseudoResource(forms, kFormListType, formsId) || !AddPseudoResource(d, kTableDefinitionType, definitionId) ||
      !Grow(head, entry + kTableListEntrySize > kStructureHeadSize ? entry + kTableListEntrySize : kStructureHeadSize) ||
      !Grow(names, kNameSlot * table))
    return kEngineNoMemory;
  // The block addresses are taken from the handles only now, because growing a handle can move its
  // block.
  std::memcpy(*head + entry, &definitionId, 2);
  const int16_t owner = Installed<EngineSecurityServices>().ownerGroup();
  std::memcpy(*head + entry + kTableEntryOwner, &owner, 2);
  std::memcpy(*head, &table, 2);
  // The whole 32-byte slot is cleared first, so that a short name leaves no old characters behind
  // it. The copy takes the length byte plus the characters, which is why a name may not exceed 31.
  std::memset(*names + kNameSlot * (table - 1), 0, size_t(kNameSlot));
  std::memcpy(*names + kNameSlot * (table - 1), name, size_t(name[0]) + 1);
  ChangedPseudoResource(head);
  ChangedPseudoResource(names);
  // The counts are replaced as a whole list: those of the earlier tables are read back from the
  // structure, while the new table's count comes from its definition, since the structure does not
  // know it yet.
  std::vector<int16_t> counts;
  for (int16_t t = 1; t < table; ++t) counts.push_back(int16_t(StructureFieldCount(t)));
  counts.push_back(DescriptorFieldCount(d));
  SetStructureCounts(counts);
  SetTableDescriptor(table, d);
  UpdatePseudoResFile(CurPseudoResFile());
  // With no data file open the structure alone takes the table, and that counts as success.
  if (!DataFileIsOpen()) return 0;
  const int16_t err = SynchronizeTablesWithStructure();
  // The flush runs whatever the synchronization returned; its error is handed on afterwards.
  FlushSegmentFiles();
  return err;
}

int16_t CreateTable(TbHandle* definition, int16_t left, int16_t top) {
  *definition = nullptr;
  if (CurPseudoResFile() == 0) return -4;
  const int16_t table = NextTableNumber();
  unsigned char name[256];
  DefaultTableName(table, name);
  TbHandle d = NewTableDefinition(table, left, top, name);
  const int16_t err = AddTableDefinition(d, name);
  // The definition is handed out whenever the structure holds it, even if the data file then
  // reported an error. Only the handle's value is compared, as it may have been disposed of by
  // now.
  if (GetTableDescriptor(table) == d && d) *definition = d;
  return err;
}
