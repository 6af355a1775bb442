// Module: one component installed into a structure, as its description ('MODQ') and id map ('MAPQ')
// resources give it: its texts, the objects it owns per resource type with their protection level
// and key, and how its own resource numbers map onto the database's. From version 768 on the
// object lists are stored scrambled with a value of the component's name and third text, so that
// they cannot be read or edited by eye.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VText.h"

constexpr TbTypeCode kTypeModuleDescription = TbFourCC("MODQ");
constexpr TbTypeCode kTypeModuleIdMap = TbFourCC("MAPQ");
constexpr TbTypeCode kTypeModulesRefused = TbFourCC("xmd@");
constexpr int16_t kModulesRefusedId = 1;

constexpr int16_t kOldestModuleVersion = 512;
constexpr int16_t kNewestModuleVersion = 1023;
constexpr int16_t kScrambledModuleVersion = 768;  // lists scrambled from here on
constexpr int16_t kKeyedModuleVersion = 769;      // keys answered from here on
constexpr uint8_t kModuleBigEndian = 1;           // the byte that opens a block stored big-endian

// Protection levels of a component's objects.
enum : int16_t {
  kModuleLevelEditable = 0,
  kModuleLevelReadOnly = 1,
  kModuleLevelUnreadable = 2,
  kModuleLevelHidden = 3,
};

struct ObjetQ9 {
  int16_t id = 0;
  int16_t level = 0;
  uint32_t key = 0;
};

struct ResIDMap {
  TbTypeCode type = 0;
  int16_t componentId = 0;
  int16_t databaseId = 0;
};

// The resource types a component lists objects of, in the order of its description; a lookup of
// 'Stlx' uses the 'Styl' list.
constexpr int kModuleObjectLists = 10;
constexpr std::array<TbTypeCode, kModuleObjectLists> kModuleObjectTypes = {
    TbFourCC("CCQ9"), TbFourCC("FOQ9"), TbFourCC("FIQ9"), TbFourCC("#GMO"), TbFourCC("BAQ9"),
    TbFourCC("MENQ"), TbFourCC("List"), TbFourCC("PICT"), TbFourCC("STQ9"), TbFourCC("Styl")};
constexpr int kModuleMethodList = 0;
constexpr int kModuleFormList = 1;
// The list of the type, -1 for a type no component lists.
int ModuleObjectListOf(TbTypeCode type);

class Module : public VObject {
 public:
  // A block that cannot be read leaves the texts and lists empty; false only when the block holds
  // more than it can (a count beyond its end).
  bool ReadDescription(TbHandle block);
  bool ReadIdMap(TbHandle block);

  const ObjetQ9* FindObject(TbTypeCode type, int16_t id) const;
  // The database's id for the component's id of the type; the id itself when the map lacks it.
  int16_t TranslateID(TbTypeCode type, int16_t id) const;

  int16_t version = 0;
  int16_t number = 0;
  VText name, secondText, thirdText, fourthText;
  int32_t infoNumber = 0;
  VText longText, seventhText;
  std::array<std::vector<ObjetQ9>, kModuleObjectLists> objects;
  std::optional<std::vector<ResIDMap>> idMap;
};

// The scrambling of a description's object lists: whole 32-bit words from the start, a remainder of
// 1 to 3 bytes as it is. Its own inverse.
void ScrambleModuleWords(uint8_t* bytes, int64_t length, uint32_t componentValue);
uint32_t ModuleScrambleValue(const VString& name, const VString& thirdText);
