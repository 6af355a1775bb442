#include "toolbox/system/IntlLocaleNames.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScript.h"
#include "toolbox/system/IntlBuiltInTables.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kScriptVariableSystemScript = 18;

}  // namespace

void GetLocaleNames(VArrayLong* lcids, VArrayString* names) {
  TbHandle table = NewIntlTableFromResources(kTableLocaleNames, kLocaleTablesNumber);
  if (!table) return;
  {
    HandleStateSaver locked(table);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*table);
    const int32_t size = TbGetHandleSize(table);
    uint16_t count = 0;
    if (size >= 2) std::memcpy(&count, bytes, 2);
    int32_t at = 2;
    for (uint16_t i = 0; i < count && at + 5 <= size && at + 5 + bytes[at + 4] <= size; ++i) {
      int32_t lcid;
      std::memcpy(&lcid, bytes + at, 4);
      if (lcids) lcids->AppendLong(lcid, false);
      if (names) {
        VText name;
        name.FromMacPString(bytes + at + 4);
        names->AppendString(name, false);
      }
      at += 5 + bytes[at + 4];
    }
  }
  TbDisposeHandle(table);
}

int16_t GetSystemScript() { return int16_t(TbGetScriptVariable(kScriptVariableSystemScript)); }

int16_t GetSystemLanguage() { return 0; }

void GetSystemLanguageName(VString& name) { name.FromCString("", kCharSetAnsi); }
