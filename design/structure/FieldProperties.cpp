/*
 * Names, appends and indexes the fields of a table for the structure window. The name checks share
 * CheckNamed, so a name given to an existing field and one for a field to come meet the same
 * rules. The functions that change a table take its descriptor lock first and give it back before
 * returning; a lock they cannot get makes them return false or 0 with nothing changed. The type
 * for the next new field is kept in the shared structure view, where the field dialog reads it as
 * well.
 */
#include "design/structure/FieldProperties.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "app/connection/RecordLayout.h"
#include "design/structure/FieldPropertiesDialog.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kFieldNameList = 79;
constexpr int16_t kFieldNameItem = 4;
constexpr int16_t kNewAlphaLength = 20;
constexpr int16_t kIndexRatio = 50;
constexpr int16_t kErrorMessages = 91, kNameNotALetter = 120, kNameTaken = 121;

uint8_t& DefaultType() { return TheStructureView().defaultFieldType; }

}  // namespace

// The result is a length-prefixed string of at most 31 characters. With the fallback text and
// number 12 it is "Field12", length 7.
void NewFieldName(int16_t number, unsigned char* out) {
  GetIndexedString(out, kFieldNameList, kFieldNameItem);
  if (out[0] == 0) std::memcpy(out, "\x05" "Field", 6);
  const std::string digits = std::to_string(number);
  // The digits take the room the text leaves: after 30 characters one digit fits, after 31 none.
  const size_t n = std::min<size_t>(digits.size(), size_t(31 - std::min<int>(out[0], 31)));
  out[0] = uint8_t(std::min<int>(out[0], 31));
  std::memcpy(out + 1 + out[0], digits.data(), n);
  out[0] = uint8_t(out[0] + n);
}

namespace {
bool CheckNamed(TableBox* box, int16_t field, const unsigned char* typed, bool invisible, unsigned char* name);
}  // namespace

void SetDefaultFieldType(uint8_t type) { DefaultType() = type == kFieldSubtable ? uint8_t(kFieldAlpha) : type; }

bool CheckFieldName(TableBox* box, int16_t field, const unsigned char* typed, unsigned char* name) {
  if (!box || field < 1 || field > DescriptorFieldCount(box->descriptor)) return false;
  return CheckNamed(box, field, typed, false, name);
}

bool CheckNewFieldName(TableBox* box, const unsigned char* typed, bool invisible, unsigned char* name) {
  if (!box) return false;
  return CheckNamed(box, int16_t(DescriptorFieldCount(box->descriptor) + 1), typed, invisible, name);
}

namespace {

// Callers have checked that box is not null. Both ends are trimmed by moving from and to inward; a
// name of blanks leaves to below from, and the clamp turns that into length 0, which is refused.
bool CheckNamed(TableBox* box, int16_t field, const unsigned char* typed, bool invisible, unsigned char* name) {
  int from = 1, to = typed[0];
  while (from <= to && typed[from] == ' ') ++from;
  while (to >= from && typed[to] == ' ') --to;
  name[0] = uint8_t(std::clamp(to - from + 1, 0, 31));
  std::memcpy(name + 1, typed + from, name[0]);
  auto refuse = [](int16_t item) {
    unsigned char text[256];
    GetIndexedString(text, kErrorMessages, item);
    ShowAttentionAlert(text);
    return false;
  };
  if (name[0] == 0 || std::isdigit(name[1])) return refuse(kNameNotALetter);
  // An invisible new field may take a name another field has.
  if (invisible) return true;
  TbHandle d = box->descriptor;
  for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) {
    // The field itself is skipped, so a field may keep its name or change just its case. For a
    // field to come the number is the count plus 1, which matches no existing field.
    if (f == field || FieldType(d, f) == kFieldSubtable || (FieldFlagsOf(d, f) & kFlagInvisible)) continue;
    unsigned char other[32];
    DescriptorFieldName(d, f, other);
    if (other[0] == name[0] && std::equal(other + 1, other + 1 + other[0], name + 1,
                                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
      return refuse(kNameTaken);
  }
  return true;
}

}  // namespace

bool ApplyFieldName(TableBox* box, int16_t field, const unsigned char* typed) {
  unsigned char name[32];
  if (!CheckFieldName(box, field, typed, name)) return false;
  TbHandle d = box->descriptor;
  if (!LockTableDescriptor(d)) return false;
  char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * (field - 1);
  std::memset(entry, 0, 32);
  // The 32 bytes are cleared first so no tail of a longer old name remains; 31 characters and the
  // length byte fill them exactly.
  std::memcpy(entry, name, size_t(name[0]) + 1);
  ComputeBoxSize(*box, false);
  MarkDescriptorChanged(d);
  UnlockTableDescriptor(d);
  InvalidateStructure();
  return true;
}

// An existing field's number comes back even if its dialog was cancelled.
int16_t OpenFieldProperties(TableBox* box, int16_t field) {
  if (!box) return 0;
  if (field != kNewField && (field < 1 || field > DescriptorFieldCount(box->descriptor))) return 0;
  const int16_t shown = RunFieldPropertiesDialog(box, field);
  return field == kNewField ? shown : field;
}

int16_t AppendNewField(TableBox* box) {
  if (!box) return 0;
  TbHandle d = box->descriptor;
  const int16_t number = int16_t(DescriptorFieldCount(d) + 1);
  // With 511 fields the next number would be 512, so nothing is appended.
  if (number > kMostFieldsOfDialog) return 0;
  if (!LockTableDescriptor(d)) return 0;
  unsigned char name[32];
  NewFieldName(number, name);
  const int16_t added = AppendFieldEntry(d, name, DefaultType(), kNewAlphaLength, kNewFieldFlags);
  if (added > 0) {
    ComputeBoxSize(*box, false);
    MarkDescriptorChanged(d);
    // One slot per field is kept, an empty one for the new field.
    box->subtables.resize(size_t(added), nullptr);
    SelectField(box, added);
  }
  UnlockTableDescriptor(d);
  return added;
}

// Asking for the state the field already has succeeds without taking the lock.
bool SetFieldIndexed(TableBox* box, int16_t field, bool indexed) {
  if (!box || !IsIndexKeepingType(FieldType(box->descriptor, field))) return false;
  const bool now = (FieldFlagsOf(box->descriptor, field) & kFlagIndexed) != 0;
  if (now == indexed) return true;
  if (!LockTableDescriptor(box->descriptor)) return false;
  ChangeFieldIndex(box->descriptor, field, indexed, kIndexRatio, true);
  UnlockTableDescriptor(box->descriptor);
  InvalidateStructure();
  return true;
}

void RefillPropertyDialogs() {}

void ClosePropertyDialogs() {}
