// DamageRegister: what the engine found damaged, noted for maintenance as small resources in the
// structure's resource files: 'RegR' (per table the damaged record numbers; 'RegR' 0 counts them
// all), 'RegI' 1 (damaged indexes) and 'RegS' 1 (other data errors with a text). Each is a 48-byte
// head (version, type, checksum, size, date and time of the last update, registrations, capacity)
// and its item slots. Every step is silent: when a file cannot be opened nothing is registered.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

constexpr TbTypeCode kRegisterRecordsType = TbFourCC("RegR");
constexpr TbTypeCode kRegisterIndexesType = TbFourCC("RegI");
constexpr TbTypeCode kRegisterErrorsType = TbFourCC("RegS");
constexpr int32_t kRegisterHeadSize = 48;
constexpr int32_t kRegisterVersion = 256;

enum : int32_t {
  kRegisterFieldVersion = 0,
  kRegisterFieldType = 4,
  kRegisterFieldChecksum = 8,
  kRegisterFieldSize = 12,
  kRegisterFieldYear = 16,
  kRegisterFieldCount = 40,
  kRegisterFieldCapacity = 44,
};

// The files the register lives in: the structure's companion resource file (".Q9R", kind 1) and
// the structure's own resource file (kind 2), as the open sequence knows them.
void SetDamageRegisterFiles(const TbFileSpec* companion, int16_t structureResourceFile);

// Makes a register file current for the time of its scope and puts the previous one back.
class AUseRsrcFile : public VObject {
 public:
  AUseRsrcFile(int16_t kind, bool create);
  ~AUseRsrcFile() override;
  bool IsOpen() const { return fMadeCurrent != -1; }

 private:
  int16_t fKind;
  int16_t fPrevious;
  int16_t fMadeCurrent = -1;
  bool fOpened = false;
};

void RegisterDamagedRecord(int16_t table, int32_t record);
void RegisterDamagedIndex(int16_t index);
void RegisterDataError(int32_t key, int32_t value, int16_t word, const unsigned char* text);
bool CheckRegisterResource(TbHandle resource, TbTypeCode type);
