/*
 * Keeps an array of string objects in the base class's element block, one pointer per slot, and
 * converts to and from other values through the string in the slot. Reads treat a null slot as
 * empty, while most setters go through one helper that makes the missing string with a maker
 * suited to the value. Because the base moves and copies slots as plain bytes, this code clones
 * the strings after a block copy and deletes them before their slots go away. Searching, streaming
 * and the string list data walk the same slots from element 1 up.
 */
#include "toolbox/values/VArrayString.h"

#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/StringConversion.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/VObjectElements.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/VText.h"

namespace {
// Stands in the stream where a string's storage kind would be, so the reader can tell a null
// element from a string.
constexpr int32_t kNullElementMark = int32_t(TbFourCC("NULL"));
// The most characters that a single length byte can count.
constexpr int32_t kMaxListString = 255;

// The makers differ in capacity: 31 characters for booleans and integers, 80 for reals, hours,
// dates and assigned values, and a growable text for values of any length.
VString* NewShortString() { return new VStr<31>; }
VString* NewLongString() { return new VStr<80>; }
VString* NewText() { return new VText; }

// Strings compare as the element against the value; a null element satisfies -1 and -2.
bool Satisfies(const VString* element, const VString& value, int32_t comparison) {
  if (!element) return comparison == kFindGreater || comparison == kFindGreaterOrEqual;
  int32_t order = element->CompareString(value, 0);
  switch (comparison) {
    case kFindEqual: return order == 0;
    // The string codes run opposite to their names: element "b" against value "a" gives a positive
    // order and so satisfies kFindLess.
    case kFindLess: return order > 0;
    case kFindLessOrEqual: return order >= 0;
    case kFindGreaterOrEqual: return order <= 0;
    case kFindGreater: return order < 0;
    default: return false;
  }
}

// A copy that owns its characters. A string over its caller's buffer clones into another object
// over the same buffer, which the array would keep after the buffer is gone: such a string is
// copied into a growable text of its set instead.
VString* OwnCopyOf(const VString& source) {
  auto* copy = static_cast<VString*>(source.Clone());
  if (!copy) return nullptr;
  // Both strings stay locked while the addresses are compared; equal addresses mean that the clone
  // has no characters of its own.
  const void* chars = source.LockChars();
  const void* copied = copy->LockChars();
  bool shared = chars == copied;
  copy->UnlockChars();
  source.UnlockChars();
  if (!shared) return copy;
  delete copy;
  // The replacement keeps the character set of the source, so the text is not converted on the
  // way.
  int32_t text = source.IsUnicode() ? kStorageUniText : source.IsMac() ? kStorageMacText : kStorageAnsiText;
  VString* own = NewStringOfStorageKind(text);
  if (own) own->AssignString(source);
  return own;
}
}  // namespace

VArrayString::VArrayString(int32_t count) : VArrayValue(int32_t(sizeof(VObject*))) { SetCount(count, false); }

VArrayString::VArrayString(const VArrayString& other) : VArrayValue(int32_t(sizeof(VObject*))) {
  // InitFrom copies the block byte for byte, so both arrays point to the same strings until the
  // next call gives this one its own.
  InitFrom(other);
  DuplicateElementObjects();
}

VArrayString& VArrayString::operator=(const VArrayString& other) {
  if (this == &other) return *this;
  // Deletes the old strings while their slots still exist; InitFrom replaces the block without
  // looking at the objects in it.
  SetCount(0, false);
  InitFrom(other);
  DuplicateElementObjects();
  return *this;
}

// The strings have to go here: once the base destructor runs, the virtual call no longer reaches
// this class, and the block with the pointers is freed.
VArrayString::~VArrayString() { DeleteElementObjects(1, fCount); }

VValue* VArrayString::Clone() const { return new VArrayString(*this); }

bool VArrayString::IsConvertible() const { return true; }

int32_t VArrayString::GetValueKind() const { return kValueArrayFirst + 7; }

int32_t VArrayString::GetElementKind() const { return kValueString; }

// The cast is unchecked, so nothing but VString objects may be stored in the slots. An n of -1
// means the current element.
VString* VArrayString::GetElementString(int32_t n) const { return static_cast<VString*>(GetElementObject(n)); }

// The maker counts only for a null slot; a string already there is reused with the capacity it
// has. CheckIndex turns an n of -1 into the real number before the slot is read or filled.
template <typename Maker>
VString* VArrayString::StringFor(int32_t n, Maker make) {
  if (!CheckIndex(n)) return nullptr;
  VString* s = GetElementString(n);
  if (s) return s;
  s = make();
  if (s) SetElementObject(s, n);
  return s;
}

bool VArrayString::GetBoolean(int32_t n) const {
  VString* s = GetElementString(n);
  return s && s->GetBoolean();
}

int16_t VArrayString::GetWord(int32_t n) const {
  VString* s = GetElementString(n);
  return s ? s->GetWord() : 0;
}

int32_t VArrayString::GetLong(int32_t n) const {
  VString* s = GetElementString(n);
  return s ? s->GetLong() : 0;
}

int32_t VArrayString::GetHour(int32_t n) const {
  VString* s = GetElementString(n);
  return s ? s->GetHour() : 0;
}

double VArrayString::GetReal(int32_t n) const {
  VString* s = GetElementString(n);
  return s ? s->GetReal() : 0.0;
}

void VArrayString::GetDate(DateRec* date, int32_t n) const {
  VString* s = GetElementString(n);
  if (s) {
    s->GetDate(date);
  } else {
    *date = DateRec{0, 0, 0};
  }
}

// The destination converts the text to its own kind; a null element clears it, so no earlier value
// shows through.
void VArrayString::CopyToValue(VValue& destination, int32_t n) const {
  VString* s = GetElementString(n);
  if (s) {
    destination.FromString(*s);
  } else {
    destination.Clear();
  }
}

void VArrayString::GetValue(VValue& destination, int32_t n) const { CopyToValue(destination, n); }

void VArrayString::GetString(VString& destination, const VString* format, int32_t n) const {
  VString* s = GetElementString(n);
  if (s) {
    s->GetString(destination, format);
  } else {
    destination.Clear();
  }
}

// A setter that found a string already there re-sorts a sorted array.
void VArrayString::FromBoolean(bool value, int32_t n) {
  // Has to be noted before StringFor, which fills the slot. A newly appended element has no string
  // yet, so it is not sorted away from the number that the append answers.
  bool had = GetElementString(n) != nullptr;
  if (VString* s = StringFor(n, NewShortString)) s->FromBoolean(value);
  if (had && IsSorted()) Sort(false);
}

void VArrayString::FromWord(int16_t value, int32_t n) {
  bool had = GetElementString(n) != nullptr;
  if (VString* s = StringFor(n, NewShortString)) s->FromWord(value);
  if (had && IsSorted()) Sort(false);
}

void VArrayString::FromLong(int32_t value, int32_t n) {
  bool had = GetElementString(n) != nullptr;
  if (VString* s = StringFor(n, NewShortString)) s->FromLong(value);
  if (had && IsSorted()) Sort(false);
}

void VArrayString::FromReal(double value, int32_t n) {
  bool had = GetElementString(n) != nullptr;
  if (VString* s = StringFor(n, NewLongString)) s->FromReal(value);
  if (had && IsSorted()) Sort(false);
}

void VArrayString::FromHour(int32_t seconds, int32_t n) {
  if (VString* s = StringFor(n, NewLongString)) s->FromHour(seconds);
}

void VArrayString::FromDate(const DateRec* date, int32_t n) {
  if (VString* s = StringFor(n, NewLongString)) s->FromDate(date);
}

void VArrayString::AssignValue(const VValue& source, int32_t n) {
  if (VString* s = StringFor(n, NewLongString)) source.GetString(*s);
}

void VArrayString::FromValue(const VValue& source, int32_t n) {
  if (VString* s = StringFor(n, NewText)) s->FromValue(source);
}

void VArrayString::FromString(const VString& source, int32_t n) {
  if (!CheckIndex(n)) return;
  VString* s = GetElementString(n);
  // A string of capacity 31 that is given 40 characters is replaced by a copy of the source
  // instead of cutting the text; SetElementObject deletes the old one.
  if (!s || s->GetCapacity() < source.GetLength()) {
    SetElementObject(OwnCopyOf(source), n);
  } else {
    s->AssignString(source);
  }
  if (IsSorted()) Sort(false);
}

int32_t VArrayString::CompareTo(const VValue& other, int32_t options, int32_t n) const {
  VString* s = GetElementString(n);
  // A null element comes before every value, even an empty text.
  if (!s) return -1;
  VText text;
  other.GetString(text);
  return s->CompareString(text, options);
}

// Receives the addresses of two slots, not the strings, so the pointers are copied out first. Null
// slots are equal to each other and come before any string, which puts them at the front of an
// ascending sort.
int32_t VArrayString::CompareElements(const void* a, const void* b) const {
  VString* x;
  VString* y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  if (!x || !y) return x == y ? 0 : (x ? 1 : -1);
  return Installed<IntlServices>().compareStrings(DefaultIntlMgr(), *x, *y, false);
}

int32_t VArrayString::FindString(const VString& value, int32_t start, bool forward, int32_t comparison) const {
  return FindElement(
      start, forward, comparison,
      [&](int32_t n) {
        VString* element = GetElementString(n);
        // The order is that of the value against the element. For a null element it is 1, which
        // sends the binary search to higher numbers, past the nulls at the front.
        return element ? value.CompareString(*element, 0) : 1;
      },
      [&](int32_t n) { return Satisfies(GetElementString(n), value, comparison); });
}

int32_t VArrayString::FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const {
  VStr<255> text;
  value.GetString(text);
  return FindString(text, start, forward, comparison);
}

bool VArrayString::SetCount(int32_t n, bool reallocate) {
  // Runs before the base forgets the slots, as their pointers would be lost with the count. Going
  // from 5 elements to 2 deletes 3 strings from element 3 on.
  if (n < fCount) DeleteElementObjects(n < 0 ? 1 : n + 1, fCount - n);
  return VArrayValue::SetCount(n, reallocate);
}

void VArrayString::DuplicateElementObjects() { CloneObjectElements(*this); }

void VArrayString::DeleteElementObjects(int32_t first, int32_t count) {
  DeleteObjectElements(*this, first, count, fCount);
}

// Writes the kind of the array only under kValueTag, then the count, then for each element its
// storage kind and body, or the null mark alone. The reader starts at the count, so its caller has
// to have taken the kind already.
int32_t VArrayString::WriteToStream(VStream& stream, int32_t tag) const {
  if (tag == kValueTag) stream.PutLong(GetValueKind());
  stream.PutLong(fCount);
  for (int32_t n = 1; n <= fCount && stream.GetError() == 0; ++n) {
    VString* s = GetElementString(n);
    if (!s) {
      stream.PutLong(kNullElementMark);
      continue;
    }
    stream.PutLong(s->GetStorageKind());
    s->WriteToStream(stream, 0);
  }
  return stream.GetError();
}

// Each element takes at least its 32-bit storage kind or null mark.
int32_t VArrayString::ReadFromStream(VStream& stream, int32_t) {
  int32_t count = stream.GetLong();
  int32_t answer = 0;
  // The product is taken in 64 bits: a count of 600000000 needs 2400000000 bytes, which does not
  // fit in 32 bits.
  if (!BeginStreamRead(stream, count, int64_t(count) * 4, &answer)) return answer;
  for (int32_t n = 1; n <= fCount && stream.GetError() == 0; ++n) {
    int32_t kind = stream.GetLong();
    VString* s = kind == kNullElementMark ? nullptr : NewStringOfStorageKind(kind);
    // The string goes into its slot before its body is read, so the array owns it if the stream
    // fails and EndStreamRead empties the array. A string left in the slot from before is deleted
    // here.
    SetElementObject(s, n);
    if (s) s->ReadFromStream(stream, 0);
  }
  return EndStreamRead(stream);
}

// Building stops early when the block cannot grow; the strings written until then are kept.
TbHandle VArrayString::NewStringListData() const {
  TbHandle list = NewMemHandle(2);
  if (!list) return nullptr;
  int16_t written = 0;
  for (int32_t n = 1; n <= fCount && written < INT16_MAX; ++n) {
    // Zeroed for each element, so a null one is written as a length byte of 0.
    unsigned char text[kMaxListString + 1] = {0};
    if (VString* s = GetElementString(n)) s->ToPString(text, kMaxListString + 1, kCharSetMac);
    int32_t at = TbGetHandleSize(list);
    if (SetMemHandleSize(list, at + 1 + text[0]) != 0) break;
    // The handle is dereferenced anew after each resize, because growing can move the block.
    std::memcpy(*list + at, text, size_t(1 + text[0]));
    ++written;
  }
  // The count is stored last, when the number of strings that found room is known.
  std::memcpy(*list, &written, 2);
  return list;
}
