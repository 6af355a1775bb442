// VIntlMgr: set-up for a locale (tables, routines, script code, writing-direction flags), case
// mapping and the line-break set. The locale tables stay in relocatable blocks and are locked only
// for the length of one call.
#include "toolbox/system/VIntlMgr.h"

#include <cstring>
#include <utility>

#include "platform/host/HostLocale.h"
#include "toolbox/system/IntlBuiltInTables.h"
#include "toolbox/system/IntlTableSets.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/VProfilingCounter.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VIntlManagerRoot.h"

VIntlMgr::~VIntlMgr() {
  for (TbHandle& table : fLocaleTables) {
    if (table) TbDisposeHandle(table);
    table = nullptr;
  }
  if (fConverterData) fConverterData->Release();
  for (VProfilingCounter*& counter : fCounters) delete std::exchange(counter, nullptr);
}

void VIntlMgr::SetCounter(int slot, VProfilingCounter* counter) {
  if (slot < 0 || slot >= kCounterSlots) {
    delete counter;
    return;
  }
  delete std::exchange(fCounters[slot], counter);
}

TbHandle VIntlMgr::GetLocaleResource(TbTypeCode type, int16_t number) { return NewIntlTableFromResources(type, number); }

int16_t VIntlMgr::GetCharSize() const { return fConverterData ? fConverterData->GetCharSize() : 0; }

int16_t VIntlMgr::SetUp(int32_t lcid) {
  if (lcid == kIntlUserDefaultLocale || lcid == 0) {
    lcid = HostGetUserDefaultLCID() & 0xFFFF;
  } else if (lcid == kIntlSystemDefaultLocale) {
    lcid = HostGetSystemDefaultLCID() & 0xFFFF;
  }
  fLCID = lcid;
  for (VProfilingCounter*& counter : fCounters) delete std::exchange(counter, nullptr);
  int32_t tableSet = ChooseTableSetForLocale(lcid);
  LookUpScriptCode(lcid, &fScriptCode);

  VIntlConverterData* data = nullptr;
  if (gIntlManagerRoot) {
    data = gIntlManagerRoot->GetConverterData(tableSet);
  } else if (tableSet >= 0) {
    data = new VIntlConverterData(tableSet);  // a manager made outside the root owns its data alone
  }
  if (fConverterData) fConverterData->Release();
  fConverterData = data;
  fToUni = nullptr;
  fFromUni = nullptr;
  if (data && data->HasTables()) {
    if (!data->IsLoaded()) {
      fToUni = CompactToUniChar;
      fFromUni = UniCharToCompact;
    } else if (data->GetCharSize() == 1) {
      fToUni = FlatSingleByteToUniChar;
      fFromUni = UniCharToFlatSingleByte;
    } else {
      fToUni = FlatDoubleByteToUniChar;
      fFromUni = UniCharToFlatDoubleByte;
    }
  }

  switch (lcid & 0x3FF) {
    case 1:
    case 13:
    case 32:
    case 41:
      fComplexScript = 1;
      fRightToLeft = 1;
      break;
    case 57:
      fComplexScript = 1;
      fRightToLeft = 0;
      break;
    default:
      fComplexScript = 0;
      fRightToLeft = 0;
      break;
  }

  if (!LoadLocaleTables()) return kIntlSetUpFailed;
  return fToUni ? 0 : kIntlSetUpFailed;
}

bool VIntlMgr::LoadLocaleTables() {
  struct Wanted {
    TbTypeCode type;
    int16_t number;  // -1: the locale's own, else number 0
  };
  const Wanted wanted[kLocaleTableCount] = {
      {kTableLowerCase, -1}, {kTableLowerCaseAll, -1}, {kTableUpperCase, -1}, {kTableUpperCaseAll, -1},
      {kTableCharacterSet, 0}, {kTableCharacterSet, 1}, {kTableCharacterSet, 2}, {kTableCharacterSet, 3}};
  for (int i = 0; i < kLocaleTableCount; ++i) {
    if (fLocaleTables[i]) continue;
    TbHandle table = nullptr;
    if (wanted[i].number < 0) {
      table = GetLocaleResource(wanted[i].type, int16_t(fLCID));
      if (!table) table = GetLocaleResource(wanted[i].type, 0);
    } else {
      table = GetLocaleResource(wanted[i].type, wanted[i].number);
    }
    if (!table) return false;
    fLocaleTables[i] = table;
  }
  return true;
}

void VIntlMgr::MapCase(LocaleTable which, char16_t* units, int32_t count) {
  TbHandle table = fLocaleTables[which];
  if (!table || count <= 0) return;
  HandleStateSaver locked(table);
  MapThroughRanges(reinterpret_cast<const uint8_t*>(*table), TbGetHandleSize(table), units, count);
}

void VIntlMgr::ToUpper(char16_t* units, int32_t count, int16_t mode) {
  MapCase(mode == 0 ? kUpperCase0 : kUpperCase1, units, count);
}

void VIntlMgr::ToLower(char16_t* units, int32_t count, int16_t mode) {
  MapCase(mode == 0 ? kLowerCase0 : kLowerCase1, units, count);
}

bool VIntlMgr::IsBreakChar(char16_t unit) {
  TbHandle table = fLocaleTables[kCharSet2];
  if (!table) return false;
  HandleStateSaver locked(table);
  const auto* bytes = reinterpret_cast<const uint8_t*>(*table);
  int32_t size = TbGetHandleSize(table);
  if (size < 2) return false;
  int32_t pairs = ReadHost16(bytes);
  for (int32_t i = 0; i < pairs && 2 + 4 * i + 4 <= size; ++i) {
    const uint8_t* pair = bytes + 2 + 4 * i;
    if (unit < ReadHost16(pair)) return false;
    if (unit <= ReadHost16(pair + 2)) return true;
  }
  return false;
}
