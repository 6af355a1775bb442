// VResourceFile: the operations every kind shares, built on the kind's own look-ups. String lists
// hold a 16-bit count (in host order once loaded) and length-prefixed strings; the walk stops at the
// end of the data, so a count larger than the strings present gives empty strings, never a read
// beyond the list.
#include "toolbox/streams/VResourceFile.h"

#include <cstring>
#include <vector>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

constexpr TbTypeCode kTypeStringList = TbFourCC("STR#");
constexpr TbTypeCode kTypeString = TbFourCC("STR ");

// The index-th string of a list's data (from 1), or null when it is not there.
const unsigned char* StringInList(const uint8_t* data, int32_t size, int32_t index) {
  // Each step skips a length byte and its characters. In a 9-byte list holding "abc" and "de", the
  // second string starts at 2 + 1 + 3 = 6 and ends at 9, just inside the data. A negative count
  // makes every index too large.
  if (size < 2 || index < 1) return nullptr;
  int16_t count = 0;
  std::memcpy(&count, data, 2);
  if (index > count) return nullptr;
  int32_t at = 2;
  for (int32_t i = 1; i < index; ++i) {
    if (at >= size) return nullptr;
    at += 1 + data[at];
  }
  if (at >= size || at + 1 + data[at] > size) return nullptr;
  return data + at;
}

void AssignPString(VString& text, const unsigned char* pstring, int32_t charSet) {
  // A missing string thus gives an empty text that is not null, the same as a string of length 0.
  text.Empty();
  text.SetNull(false);
  if (pstring) text.FromPString(pstring, charSet);
}

// A text of decimal digits only, and its value.
bool DecimalValue(const VString& text, int32_t from, int32_t to, int32_t* value) {
  // An empty run of digits is no number, so a reference such as ":" or ":,3" is not taken for an
  // id.
  if (from > to) return false;
  int64_t number = 0;
  for (int32_t i = from; i <= to; ++i) {
    const char16_t c = text.GetUniChar(i);
    if (c < u'0' || c > u'9') return false;
    number = number * 10 + (c - u'0');
    // Testing after each digit keeps the sum far from overflow however long the text is, and lets
    // the callers narrow the value to 16 bits unchanged.
    if (number > INT16_MAX) return false;
  }
  *value = int32_t(number);
  return true;
}

}  // namespace

VResourceFile::~VResourceFile() { ForgetStringList(); }

// The handle is used up whatever AddResourceData answers: it is disposed of and the caller's
// variable set to null. Only a null handle leaves everything as it was.
int16_t VResourceFile::AddResourceHandle(TbHandle* handle, TbTypeCode type, int16_t id, const VString* name) {
  if (!handle || !*handle) return -1;
  int16_t result;
  {
    HandleStateSaver locked(*handle);
    result = AddResourceData(type, id, name, **handle, TbGetHandleSize(*handle));
  }
  TbDisposeHandle(*handle);
  *handle = nullptr;
  return result;
}

bool VResourceFile::RemoveNamedResource(TbTypeCode type, const VString& name) {
  // An id of -1 stands for a name that was not found, here and in the other look-ups by name.
  const int16_t id = GetNamedResourceIDText(type, name);
  return id != -1 && RemoveResource(type, id);
}

VResourceConverter VResourceFile::SetConverter(VResourceConverter converter) {
  VResourceConverter previous = fConverter;
  fConverter = converter;
  return previous;
}

// A list that belongs to the file's map is only forgotten: others may hold the same handle.
void VResourceFile::ForgetStringList() {
  if (fStringList && fStringListOwned) ReleaseResourceHandle(fStringList);
  fStringList = nullptr;
  fStringListOwned = false;
  fStringListID = -1;
}

int32_t VResourceFile::CharSetOfText() const { return UsesAnsiText() ? kCharSetAnsi : kCharSetMac; }

// An index below 1 reads the single string resource with that id; otherwise the id names a list.
// The last list used stays in fStringList, so going through its strings one by one asks for the
// resource once.
void VResourceFile::GetIndString(VString& text, int16_t listID, int16_t index) {
  text.Empty();
  text.SetNull(false);
  if (index < 1) {
    bool owned = false;
    TbHandle single = GetResource(kTypeString, listID, &owned);
    if (!single) return;
    const void* data = LockResourceData(single);
    // The length byte must exist before it is read, and the characters it promises must lie within
    // the resource; otherwise the text stays empty.
    if (data && GetResourceSize(single) >= 1 &&
        1 + static_cast<const uint8_t*>(data)[0] <= GetResourceSize(single)) {
      AssignPString(text, static_cast<const unsigned char*>(data), kCharSetMac);
    }
    UnlockResourceData(single);
    if (owned) ReleaseResourceHandle(single);
    return;
  }
  if (fStringListID != listID || !fStringList) {
    // The old list is let go before the new one is asked for, so a failed look-up leaves no list
    // and the id -1.
    ForgetStringList();
    bool owned = false;
    fStringList = GetResource(kTypeStringList, listID, &owned);
    if (!fStringList) return;
    fStringListOwned = owned;
    fStringListID = listID;
  }
  const auto* data = static_cast<const uint8_t*>(LockResourceData(fStringList));
  if (data) AssignPString(text, StringInList(data, GetResourceSize(fStringList), index), kCharSetMac);
  UnlockResourceData(fStringList);
}

void VResourceFile::GetIndStringByName(VString& text, const VString& name, int16_t index) {
  const int16_t id = GetNamedResourceIDText(index > 0 ? kTypeStringList : kTypeString, name);
  if (id == -1) {
    text.Empty();
    text.SetNull(false);
    return;
  }
  // Negative indexes become 0, and the index then selects the same resource type in which the name
  // was looked up.
  GetIndString(text, id, index > 0 ? index : 0);
}

// ":128" gives the single string 128 and ":128,3" the third string of list 128; ":128,0" comes
// back to the single string through GetIndString. Texts that do not fit the pattern, such as
// "abc", ":12a" or ":40000", are copied as they stand.
void VResourceFile::GetStringReference(VString& text, const VString& reference) {
  const int32_t length = reference.GetLength();
  if (length >= 2 && reference.GetUniChar(1) == u':') {
    int32_t comma = 0;
    for (int32_t i = 2; i <= length; ++i) {
      if (reference.GetUniChar(i) == u',') {
        comma = i;
        break;
      }
    }
    int32_t list = 0, index = 0;
    if (comma == 0 && DecimalValue(reference, 2, length, &list)) {
      GetIndString(text, int16_t(list), 0);
      return;
    }
    if (comma > 0 && DecimalValue(reference, 2, comma - 1, &list) && DecimalValue(reference, comma + 1, length, &index)) {
      GetIndString(text, int16_t(list), int16_t(index));
      return;
    }
  }
  text.AssignString(reference);
}

// The items are taken in one walk while they lie whole in the data, so a count that the data does
// not hold neither fills the array with empty strings nor walks the list again for each of them;
// the array's room is made once.
void VResourceFile::AppendListData(TbHandle list, VArrayValue& strings) {
  const auto* data = static_cast<const uint8_t*>(LockResourceData(list));
  if (!data) return;
  const int32_t size = GetResourceSize(list);
  int16_t count = 0;
  if (size >= 2) std::memcpy(&count, data, 2);
  int32_t held = 0;
  // Counts the strings that lie whole in the data: a count of 5 over data for two strings gives 2,
  // and a negative count gives none.
  for (int32_t at = 2; held < count && at < size && at + 1 + data[at] <= size; at += 1 + data[at]) ++held;
  const int32_t first = strings.GetCount();
  // The count is raised to make the room and then put back, because AppendString adds behind the
  // current count; strings already in the array keep their places.
  if (held > 0 && strings.SetCount(first + held, false)) strings.SetCount(first, false);
  VStr<255> item;
  for (int32_t i = 0, at = 2; i < held; ++i, at += 1 + data[at]) {
    AssignPString(item, data + at, CharSetOfText());
    strings.AppendString(item, false);
  }
  UnlockResourceData(list);
}

void VResourceFile::AppendStringList(int16_t listID, VArrayValue& strings) {
  // Drops the list kept for GetIndString, which will ask for its resource again at the next call.
  ForgetStringList();
  bool owned = false;
  TbHandle list = GetResource(kTypeStringList, listID, &owned);
  if (!list) return;
  AppendListData(list, strings);
  if (owned) ReleaseResourceHandle(list);
}

void VResourceFile::GetStringList(int16_t listID, VArrayValue& strings) {
  // Emptying comes first, so a list that cannot be found leaves an empty array, not the earlier
  // strings.
  strings.SetCount(0, false);
  AppendStringList(listID, strings);
}

void VResourceFile::GetStringListByName(const VString& name, VArrayValue& strings) {
  const int16_t id = GetNamedResourceIDText(kTypeStringList, name);
  if (id == -1) {
    strings.SetCount(0, false);
    return;
  }
  GetStringList(id, strings);
}

// The caller owns the array. A missing list and one without strings both give null.
VArrayString* VResourceFile::NewStringList(int16_t listID) {
  auto* strings = new VArrayString(0);
  AppendStringList(listID, *strings);
  if (strings->GetCount() == 0) {
    delete strings;
    return nullptr;
  }
  return strings;
}

VArrayString* VResourceFile::NewStringListByName(const VString& name) {
  const int16_t id = GetNamedResourceIDText(kTypeStringList, name);
  return id == -1 ? nullptr : NewStringList(id);
}

int16_t VResourceFile::SetStringList(const VArrayValue& strings, int16_t id, const VString* name, TbTypeCode type) {
  // The first two bytes are held for the count, which is filled in at the end. "ab" and an empty
  // string make 2 + 3 + 1 = 6 bytes.
  std::vector<uint8_t> data(2, 0);
  const int16_t count = int16_t(strings.GetCount());
  VStr<255> item;
  for (int32_t i = 1; i <= count; ++i) {
    strings.GetString(item, nullptr, i);
    unsigned char pstring[256];
    // One length byte limits a stored string to 255 characters.
    item.ToPString(pstring, 255, kCharSetMac);
    data.insert(data.end(), pstring, pstring + 1 + pstring[0]);
  }
  std::memcpy(data.data(), &count, 2);
  // The kept list may be the one being replaced; without this GetIndString would go on answering
  // from the old strings.
  ForgetStringList();
  // The old resource goes only after the new data is complete, since the strings are gathered
  // before anything in the file changes.
  if (id != -1) RemoveResource(type, id);
  return AddResourceData(type, id, name, data.data(), int32_t(data.size()));
}
