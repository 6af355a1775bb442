// VPointer: the text the engine parses is built from the name, so a name is refused when it could
// make the text name something else: more than 31 characters (cut to the record's room) or braces
// (which would open an element of their own).
#include "toolbox/views/VPointer.h"

#include <cstdio>
#include <cstring>

#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

namespace {

constexpr uint8_t kInterprocessPrefix = 215;
constexpr uint8_t kOpenBrace = 123;
constexpr uint8_t kCloseBrace = 125;
constexpr int32_t kMostNameCharacters = kPointerNameSize - 1;
constexpr int32_t kMostTextCharacters = 80;

// The name is a length-prefixed string: byte 0 holds the count and the characters run from 1 to
// that count inclusive, hence the loop's bounds. Null and empty names are refused too.
bool IsAcceptedName(const unsigned char* name) {
  if (!name || name[0] == 0 || name[0] > kMostNameCharacters) return false;
  for (int32_t i = 1; i <= name[0]; ++i)
    if (name[i] == kOpenBrace || name[i] == kCloseBrace) return false;
  return true;
}

void Append(unsigned char* text, const unsigned char* bytes, int32_t count) {
  // Bytes past the 80-character limit are dropped, so ParseName's 81-byte buffer cannot overflow.
  // The longest text from an accepted name is 1 + 31 + 1 + 10 + 1 = 44 bytes, so nothing is cut in
  // practice.
  const int32_t room = kMostTextCharacters - text[0];
  if (count > room) count = room;
  std::memcpy(text + 1 + text[0], bytes, size_t(count));
  text[0] = uint8_t(text[0] + count);
}

// The pointer's text: the interprocess prefix, the name, then the element in braces.
void PointerText(unsigned char* text, const unsigned char* name, int32_t element, int16_t scope) {
  // Append writes after the current length, so the length must be zeroed first. An interprocess
  // name of four letters with element 3 ends up as 1 + 4 + 3 = 8 bytes.
  text[0] = 0;
  const unsigned char prefix = kInterprocessPrefix;
  if (scope == kScopeInterprocess) Append(text, &prefix, 1);
  Append(text, name + 1, name[0]);
  // A negative element leaves the braces off; element 0 is a real one and gives {0}.
  if (element < 0) return;
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", int(element));
  const unsigned char open = kOpenBrace;
  const unsigned char close = kCloseBrace;
  Append(text, &open, 1);
  Append(text, reinterpret_cast<const unsigned char*>(digits), length);
  Append(text, &close, 1);
}

}  // namespace

VPointer::VPointer() = default;

VPointer::VPointer(const VPointer& other) : VValueSingle(other), fRecord(other.fRecord), fType(other.fType) {}

VPointer::VPointer(const EnginePointerRecord& record, int16_t type) : fRecord(record), fType(type) {}

VPointer::VPointer(int16_t table) { fRecord.object.table = table; }

VPointer::VPointer(int16_t table, int16_t field) {
  fRecord.object.table = table;
  fRecord.object.field = field;
}

VPointer::VPointer(const VString& name, int32_t element, int16_t scope) {
  // Room for 255 characters rather than 31 lets an overlong name arrive with a length ParseName
  // refuses, instead of being cut to a different name that would pass.
  unsigned char pname[256] = {};
  name.ToPString(pname, 255, kCharSetMac);
  ParseName(pname, element, scope);
}

VPointer::VPointer(const unsigned char* name, int32_t element, int16_t scope) { ParseName(name, element, scope); }

void VPointer::ParseName(const unsigned char* name, int32_t element, int16_t scope) {
  // On each early return the record and type keep their zeroed defaults, which read as a nil
  // pointer.
  if (!IsAcceptedName(name)) return;
  unsigned char text[kMostTextCharacters + 1] = {};
  PointerText(text, name, element, scope);
  TbHandle parsed = VEngine::ParsePointerText(text);
  if (!parsed) return;
  // A block too short for both record and type is not read, but it is still disposed of below,
  // since this method owns it.
  if (gDefaultMemoryMgr->GetBlockSize(parsed) >= kPointerBlockSize) {
    std::memcpy(&fRecord, *parsed, sizeof fRecord);
    std::memcpy(&fType, *parsed + sizeof fRecord, sizeof fType);
  }
  gDefaultMemoryMgr->DisposeBlock(parsed);
}

int16_t VPointer::GetPointerKind() const {
  if (fRecord.kind == kPointerToVariable) return kPointerKindVariable;
  // The table and field constructors leave the kind alone, so these pointers are told apart by
  // their nonzero numbers. A field number with table 0 counts as nil.
  if (fRecord.object.table != 0 && fRecord.object.field != 0) return kPointerKindField;
  if (fRecord.object.table != 0) return kPointerKindTable;
  return kPointerKindNil;
}

TbHandle VPointer::ToHandle() const {
  // Same layout as ParseName reads. The caller owns the block, and gets null when it could not be
  // allocated.
  TbHandle block = gDefaultMemoryMgr->NewBlock(kPointerBlockSize, 0);
  if (!block) return nullptr;
  std::memcpy(*block, &fRecord, sizeof fRecord);
  std::memcpy(*block + sizeof fRecord, &fType, sizeof fType);
  return block;
}

bool VPointer::RecordsEqual(const EnginePointerRecord& a, const EnginePointerRecord& b) {
  if (a.kind == kPointerToVariable) {
    return b.kind == kPointerToVariable && a.variable.element == b.variable.element &&
           VEngine::IsSameVariable(a.scope, a.variable.name, b.scope, b.variable.name);
  }
  if (b.kind == kPointerToVariable) return false;
  if (a.object.field != b.object.field || a.object.table != b.object.table || a.object.count != b.object.count)
    return false;
  // The counts are equal by now, so one limit serves both records. The cap keeps a count larger
  // than the array from reading past the indexes.
  const int32_t count = a.object.count < kPointerMostIndexes ? a.object.count : kPointerMostIndexes;
  for (int32_t i = 0; i < count; ++i)
    if (a.object.indexes[i] != b.object.indexes[i]) return false;
  return true;
}
