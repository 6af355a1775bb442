// VQ9Variables: a table of language variables (a process's, the interprocess one, a call's locals
// or a dialog's own), sorted by name in the language's order, with the entry found last kept for
// the next look-up. Each entry is a relocatable block: the name (31 characters at most), the
// declared and fixed-type flags, a change stamp and the value in its stored form, sized by tag.
// An entry owns the handles of its value: reading hands out a shallow copy, writing hands the new
// value's handles over without releasing the old ones. The table's generation changes whenever an
// entry comes or goes, and no two tables share one, so an entry found under a generation stays the
// entry of its name while the generation holds (VariableBinding). Its layout stamp changes with the
// generation and whenever an entry's block is resized, so an entry's address taken under a stamp
// stays its address while the stamp holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "toolbox/values/LangValue.h"
#include "toolbox/values/VObject.h"

constexpr uint16_t kVariableDeclaredFlag = 0x8000;
constexpr uint16_t kVariableFixedTypeFlag = 0x2000;
constexpr int16_t kNoDeclaredByte = -1;  // leave the declared mark as it is
constexpr int64_t kNoStamp = -1;         // let the write decide the stamp

#pragma pack(push, 2)
struct VariableEntry {
  unsigned char name[32];
  uint16_t flags;
  uint32_t stamp;
  uint8_t tag;
  uint8_t marker;
  uint8_t payload[1];  // as many bytes as the tag keeps
};
#pragma pack(pop)
constexpr int32_t kVariableEntryHead = 40;  // name, flags, stamp, tag and marker

// The payload bytes an entry keeps for a value: a table by tag, the two strings by their length.
inline constexpr int8_t kStoredPayloadSizes[33] = {
    -1, 8, int8_t(sizeof(LangTextPayload)), int8_t(sizeof(TbHandle)), int8_t(sizeof(LangDatePayload)), 0, 2, 0, 2,
    4, int8_t(sizeof(LangSizedPayload)), 4, 4,
    // 13 to 22: the arrays
    int8_t(sizeof(LangArrayPayload)), int8_t(sizeof(LangArrayPayload)), int8_t(sizeof(LangArrayPayload)),
    int8_t(sizeof(LangArrayPayload)), int8_t(sizeof(LangArrayPayload)), int8_t(sizeof(LangArrayPayload)),
    int8_t(sizeof(LangArrayPayload)), int8_t(sizeof(LangArrayPayload)), int8_t(sizeof(LangArrayPayload)),
    int8_t(sizeof(LangArrayPayload)),
    int8_t(sizeof(TbHandle)), -1, 8, int8_t(sizeof(LangArrayPayload)), 0, 0, 0, int8_t(sizeof(LangSizedPayload)),
    int8_t(sizeof(LangArrayPayload)), int8_t(sizeof(LangArrayPayload))};
inline int32_t StoredPayloadSize(const LangValue& value) {
  if (value.tag > 32) return 0;
  int32_t size = kStoredPayloadSizes[value.tag];
  if (size >= 0) return size;
  return value.tag == kLangShortString ? value.string[0] + 1 : value.fixed.string[0] + 3;
}

class VQ9Variables : public VObject, public IRefCountable {
 public:
  VQ9Variables() = default;
  ~VQ9Variables() override;
  VQ9Variables(const VQ9Variables&) = delete;
  VQ9Variables& operator=(const VQ9Variables&) = delete;

  // True when found; position is the entry's (1-based) or where it would be inserted.
  bool FindVariable(const unsigned char* name, int32_t* position);
  TbHandle GetEntry(const unsigned char* name);
  // A shallow copy with the marker 0; undefined (first payload byte 5) and the outs 0 when absent.
  bool GetVariable(const unsigned char* name, LangValue& value, uint8_t* fixedType = nullptr,
                   uint8_t* declared = nullptr, uint32_t* stamp = nullptr);
  bool SetVariable(const unsigned char* name, const LangValue* value, int16_t declared = kNoDeclaredByte,
                   int64_t stamp = kNoStamp);
  // Into an existing variable converted to its present kind; a missing one is made from a deep copy.
  bool SetVariableConverting(const unsigned char* name, const LangValue& value, bool allowBooleans, bool force,
                             int16_t declared = kNoDeclaredByte, int64_t stamp = kNoStamp);
  bool StoreEntry(TbHandle entry, const LangValue* value, bool force, int16_t declared = kNoDeclaredByte,
                  int64_t stamp = kNoStamp);
  void RemoveVariable(const unsigned char* name);

  int32_t Count() const { return fCount; }
  // The entry at a 1-based position, for walks over the table.
  TbHandle EntryAt(int32_t position) const;
  uint64_t Generation() const { return fGeneration; }
  uint64_t Layout() const { return fLayout; }
  // The generation handed out last, to every table: while it stands, no table was made, emptied or
  // had an entry added, removed or moved.
  static uint64_t LastGeneration();
  // Every entry released; the table is as a new one (a new generation).
  void RemoveAll();

 private:
  bool Insert(int32_t position, const unsigned char* name, const LangValue* value, int16_t declared, int64_t stamp);
  void ReleaseEntries();

  uint64_t fGeneration = NewGeneration();
  uint64_t fLayout = fGeneration;
  // Generations start at 1: a binding of generation 0 holds nothing.
  static uint64_t NewGeneration();
  TbHandle fEntries = nullptr;
  int32_t fCount = 0;
  int32_t fLastFound = 0;
  // Read only while fLastFound names an entry, so not cleared: every call makes a table.
  unsigned char fLastName[256];
};

// The entry of a name remembered with the generation of the table it was found in.
struct VariableBinding {
  uint64_t generation = 0;
  TbHandle entry = nullptr;
};
// The entry of the name in the table, through the binding while it holds; null when absent.
[[gnu::always_inline]] inline TbHandle BoundEntry(VQ9Variables* table, const unsigned char* name, VariableBinding& binding) {
  if (binding.generation == table->Generation()) return binding.entry;
  binding.entry = table->GetEntry(name);
  binding.generation = binding.entry ? table->Generation() : 0;
  return binding.entry;
}

// The name cut to its first 31 characters.
void CutVariableName(const unsigned char* name, unsigned char* cut);
// The value of an entry, shallow; long integers, reals and texts, the common kinds, without a call.
void ReadEntryValueOfAnyKind(TbHandle entry, LangValue& value);
inline void ReadEntryValue(TbHandle entry, LangValue& value) {
  const VariableEntry* e = reinterpret_cast<const VariableEntry*>(*entry);
  if (e->tag == kLangLong) {
    value.tag = e->tag;
    value.marker = e->marker;
    std::memcpy(&value.longValue, e->payload, sizeof value.longValue);
  } else if (e->tag == kLangReal) {
    value.tag = e->tag;
    value.marker = e->marker;
    std::memcpy(&value.real, e->payload, sizeof value.real);
  } else if (e->tag == kLangText) {  // field by field, as the readers of the value read it
    value.tag = e->tag;
    value.marker = e->marker;
    std::memcpy(&value.text.length, e->payload + offsetof(LangTextPayload, length), sizeof value.text.length);
    std::memcpy(&value.text.handle, e->payload + offsetof(LangTextPayload, handle), sizeof value.text.handle);
  } else {
    ReadEntryValueOfAnyKind(entry, value);
  }
}
