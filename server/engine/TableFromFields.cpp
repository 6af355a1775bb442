// The field entry's words follow the structure's layout: the length at 34, the place in the record
// at 36, the row's colour at 38, the relation at 40 and 42, the index at 44, the choice list at 46,
// the flags at 48, the relation's path from 50, the options at 60, the choice field at 62 and the
// relation line's colour at 64.
#include "server/engine/TableFromFields.h"

#include <cctype>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/TableCreation.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/StructureCounts.h"

namespace {

constexpr int32_t kNameSlot = 32;
constexpr int32_t kLength = 34;
constexpr int32_t kIndex = 44;
constexpr int32_t kChoiceList = 46;
constexpr int32_t kFlags = 48;
constexpr int32_t kPictureOptions = 52;
constexpr int32_t kOptions = 60;
constexpr int32_t kBox = 14;  // top, left, bottom, right
constexpr int32_t kHasTexts = 8;

// Together 0x6D00: the only flag bits taken over from a description; all others are dropped.
constexpr uint16_t kDesignerFlags = 0x0100 | 0x0400 | 0x0800 | 0x2000 | 0x4000;
constexpr uint16_t kDesignerOptions = 0x2000;
constexpr uint16_t kNewFieldOptions = 0x4000;
constexpr uint16_t kPictureCompressed = 0x8000;
constexpr int16_t kOtherTypesLength = 30;
constexpr int16_t kMinAlphaLength = 2;
constexpr int16_t kMaxAlphaLength = 80;
constexpr int16_t kBoxTitleHeight = 17;
constexpr int16_t kBoxMargin = 14;
constexpr int16_t kBoxRowHeight = 14;
constexpr int16_t kBadName = -50;

// Words are copied with memcpy because the address need not be aligned; no byte order is changed.
uint16_t WordAt(const uint8_t* p, int32_t at) {
  uint16_t v;
  std::memcpy(&v, p + at, 2);
  return v;
}

void PutWord(uint8_t* p, int32_t at, uint16_t v) { std::memcpy(p + at, &v, 2); }

bool IsStructureType(uint8_t type) {
  switch (type) {
    case kFieldAlpha:
    case kFieldReal:
    case kFieldText:
    case kFieldPicture:
    case kFieldDate:
    case kFieldBoolean:
    case kFieldInteger:
    case kFieldLong:
    case kFieldTime:
    case kFieldLong8:
    case kFieldBlob:
      return true;
    default:
      return false;
  }
}

// The length bytes are compared first, then the characters without regard to case, so "Name" and
// "NAME" clash. The bytes are unsigned, which keeps them in the range that tolower accepts.
bool SameName(const uint8_t* a, const uint8_t* b) {
  if (a[0] != b[0]) return false;
  for (int32_t i = 1; i <= a[0]; ++i)
    if (std::tolower(a[i]) != std::tolower(b[i])) return false;
  return true;
}

}  // namespace

int16_t CheckFieldDescription(const uint8_t* d, const uint8_t* previous, int16_t previousCount) {
  // The name's length is checked first because the comparison below reads as many characters as
  // the length byte says. The previous descriptions must have passed this check already.
  if (d[0] < 1 || d[0] > kNameSlot - 1) return kEngineBadField;
  for (int16_t i = 0; i < previousCount; ++i)
    if (SameName(d, previous + kFieldDescriptionSize * i)) return kEngineBadField;
  const uint8_t type = d[kFieldEntryType];
  if (!IsStructureType(type)) return kEngineBadField;
  // The length is read as signed, so a word such as 0xFFFF becomes -1 and fails the lower limit.
  const int16_t length = int16_t(WordAt(d, kLength));
  if (type == kFieldAlpha && (length < kMinAlphaLength || length > kMaxAlphaLength)) return kEngineBadField;
  return 0;
}

void CopyDesignerFieldDescription(const uint8_t* from, uint8_t* to) {
  // Whatever is not copied below, such as the relation and the colours, stays zero in the new
  // entry.
  std::memset(to, 0, size_t(kFieldDescriptionSize));
  // A name of 5 takes 6 bytes with its length byte; a length of 40 is cut to the 32 bytes of the
  // slot, so the copy never runs into the words after it.
  std::memcpy(to, from, size_t(from[0] < kNameSlot ? from[0] + 1 : kNameSlot));
  const uint8_t type = from[kFieldEntryType];
  to[kFieldEntryType] = type;
  // Only an alphanumeric field keeps the length given; every other type gets 30 whatever the
  // description says.
  PutWord(to, kLength, type == kFieldAlpha ? WordAt(from, kLength) : uint16_t(kOtherTypesLength));
  // The index and the choice list start at 0xFFFF, not at the zero left by the clearing.
  PutWord(to, kIndex, 0xFFFF);
  PutWord(to, kChoiceList, 0xFFFF);
  PutWord(to, kFlags, uint16_t(WordAt(from, kFlags) & kDesignerFlags));
  // This word lies within the space of the relation's path, so it is carried over for pictures
  // alone and stays zero for other types.
  if (type == kFieldPicture) PutWord(to, kPictureOptions, uint16_t(WordAt(from, kPictureOptions) & kPictureCompressed));
  // Each new field gets 0x4000, and only 0x2000 is taken from the description: 0xA000 becomes
  // 0x6000.
  PutWord(to, kOptions, uint16_t(kNewFieldOptions | (WordAt(from, kOptions) & kDesignerOptions)));
}

int16_t TableBoxHeight(int16_t fields) {
  const int16_t rows = fields < kMaxBoxRows ? (fields < 0 ? 0 : fields) : kMaxBoxRows;
  // Three fields give 17 + 14 + 42 = 73; 25 fields count as 20 and give 311, and a negative count
  // gives 31.
  return int16_t(kBoxTitleHeight + kBoxMargin + rows * kBoxRowHeight);
}

TbHandle NewDefinitionFromFields(const uint8_t* descriptions, int16_t count, int16_t table, const int16_t place[4]) {
  TbHandle d = NewTableDescriptor(table, count);
  if (!d) return nullptr;
  // The address stays valid through the loop because nothing there allocates memory or resizes the
  // handle.
  auto* bytes = reinterpret_cast<uint8_t*>(*d);
  bool texts = false;
  for (int16_t f = 0; f < count; ++f) {
    const uint8_t* from = descriptions + kFieldDescriptionSize * f;
    CopyDesignerFieldDescription(from, bytes + kTableDescriptorHeadSize + kFieldEntrySize * f);
    const uint8_t type = from[kFieldEntryType];
    texts = texts || type == kFieldText || type == kFieldPicture || type == kFieldBlob;
  }
  bytes[kHasTexts] = texts ? 1 : 0;
  // The given bottom is ignored: a top of 9 with three fields gives a bottom of 82.
  const int16_t box[4] = {place[0], place[1], int16_t(place[0] + TableBoxHeight(count)), place[3]};
  std::memcpy(bytes + kBox, box, sizeof box);
  return d;
}

int16_t CreateTableFromFields(const uint8_t* descriptions, int16_t count, const unsigned char* name, int16_t* table) {
  *table = 0;
  if (CurPseudoResFile() == 0) return -4;
  if (StructureTableCount() >= kMaxStructureTables) return kEngineBadTable;
  if (count < 0 || count > kMaxTableFieldCount) return kEngineBadField;
  // Each field is compared with those before it, so a repeated name is found at its second use.
  // The first error ends the call before anything is created.
  for (int16_t f = 0; f < count; ++f)
    if (int16_t err = CheckFieldDescription(descriptions + kFieldDescriptionSize * f, descriptions, f)) return err;
  if (name && name[0] > kNameSlot - 1) return kBadName;
  const int16_t number = NextTableNumber();
  unsigned char given[256];
  // A null name is treated like an empty one, and both lead to the default name.
  if (name && name[0] > 0) std::memcpy(given, name, size_t(name[0]) + 1);
  else DefaultTableName(number, given);
  // This definition serves only to learn the default place of a table with that number; its box is
  // copied out before it is disposed of.
  TbHandle place = NewTableDefinition(number, 0, 0, given);
  if (!place) return kEngineNoMemory;
  int16_t box[4];
  std::memcpy(box, *place + kBox, sizeof box);
  TbDisposeHandle(place);
  TbHandle d = NewDefinitionFromFields(descriptions, count, number, box);
  if (!d) return kEngineNoMemory;
  // The structure takes the new definition here, so it is not disposed of after an error.
  const int16_t err = AddTableDefinition(d, given);
  // The number is also reported when the table is in the structure but the data file failed, so a
  // caller can see both an error and a table.
  if (err == 0 || GetTableDescriptor(number) == d) *table = number;
  return err;
}
