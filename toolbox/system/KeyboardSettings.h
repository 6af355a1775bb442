// KeyboardSettings: the user's keyboard settings, which the engine side of the call-back keeps in
// "KeyboardMapping.xml": whether the keyboard follows the locale of what is typed into, and the
// mappings between Windows dialects and Macintosh keyboard layouts. VKeyboardSettingsV2 is the form
// the toolbox holds; the engine answers the file's content as a VKeyboardSettings of
// VKeyboardInfo_old items, or in the older block form (KeyboardSettingsBlock).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VText.h"

enum : int16_t {
  kKeyboardMappingNone = 0,
  kKeyboardMappingByName = 1,
  kKeyboardMappingById = 2,
};

class VKeyboardInfo : public VObject {
 public:
  VKeyboardInfo() = default;
  // The names are copied.
  VKeyboardInfo(const VString& keyboardName, int32_t keyboardId, int32_t dialectCode, const VString& dialectName,
                int16_t mappingMode);
  VKeyboardInfo(const VKeyboardInfo&) = delete;
  VKeyboardInfo& operator=(const VKeyboardInfo&) = delete;

  VText fKeyboardName;
  int32_t fKeyboardId = 0;
  int32_t fDialectCode = -2;
  VText fDialectName;
  int16_t fMappingMode = kKeyboardMappingNone;
};

// The items of the engine's settings object; the same fields and operations.
class VKeyboardInfo_old : public VKeyboardInfo {
 public:
  using VKeyboardInfo::VKeyboardInfo;
};

// What the engine reads from "KeyboardMapping.xml" (the caller deletes it).
class VKeyboardSettings : public VObject {
 public:
  int32_t fVersion = 2;
  int32_t fSwitchingEnabled = 1;
  int32_t fKeyboardSync = -1;
  VArrayListPtrOf<VKeyboardInfo_old*> fMappings;
};

// The older storage form, in a relocatable block; numbers in the host's order, the entries in a
// block of their own.
struct KeyboardSettingsBlock {
  int32_t version;  // below 1: no settings
  int32_t switchingEnabled;
  int32_t keyboardSync;
  int32_t mappingCount;
  int32_t entrySize;  // at least kKeyboardEntrySize
  TbHandle entries;
};

// One entry of the block: the keyboard name (UTF-16, zero-terminated) at 0, the keyboard id at
// 510, the dialect code at 514, the dialect name at 518, the mapping mode (16-bit) at 1028.
constexpr int32_t kKeyboardEntrySize = 1030;
constexpr int32_t kKeyboardEntryIdAt = 510;
constexpr int32_t kKeyboardEntryDialectCodeAt = 514;
constexpr int32_t kKeyboardEntryDialectNameAt = 518;
constexpr int32_t kKeyboardEntryModeAt = 1028;
constexpr int32_t kKeyboardEntryNameUnits = 255;

class VKeyboardSettingsV2 : public VObject {
 public:
  // Version, switching and the mappings from the engine's object; the keyboard sync stays.
  void LoadFromObject(const VKeyboardSettings& settings);
  // Nothing for a block below version 1; otherwise its numbers and, after the mappings kept, its
  // entries, each read at its own stride.
  void LoadFromBlock(TbHandle block);

  int32_t fVersion = 2;
  int32_t fSwitchingEnabled = 1;
  int32_t fKeyboardSync = -1;
  VArrayListPtrOf<VKeyboardInfo*> fMappings;
};
