// VStringResources: the strings' texts and the string arrays' 'STR#' lists in resource files,
// members of VString and VArrayString that belong with the resource files. The look-up is the
// file's; the bytes are taken in the Macintosh set and never beyond the resource's size.
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VString.h"

namespace {

constexpr TbTypeCode kTypeString = TbFourCC("STR ");
constexpr TbTypeCode kTypeText = TbFourCC("TEXT");

// A name, when given, wins over the id, which is then not looked at. The buffer holds a Pascal
// string: one length byte and at most 255 characters.
TbHandle FindText(VResourceFile& file, TbTypeCode type, int16_t id, const VString* name, bool* owned) {
  if (!name) return file.GetResource(type, id, owned);
  unsigned char pname[256];
  name->ToPString(pname, 255, kCharSetMac);
  return file.GetNamedResource(type, pname, owned);
}

}  // namespace

void VString::FromStrResource(VResourceFile& file, int16_t id, const VString* name) {
  // The string is made empty and not null first, so a missing resource leaves an empty string.
  Empty();
  SetNull(false);
  bool owned = false;
  TbHandle resource = FindText(file, kTypeString, id, name, &owned);
  if (!resource) return;
  const auto* data = static_cast<const unsigned char*>(file.LockResourceData(resource));
  const int32_t size = file.GetResourceSize(resource);
  // The first byte is the text's length, and it is held to what the resource contains: in a
  // resource of 10 bytes a length byte of 5 gives 5 characters, one of 200 gives the 9 that follow
  // it.
  if (data && size >= 1) AppendBytes(data + 1, data[0] < size ? data[0] : size - 1, kCharSetMac);
  file.UnlockResourceData(resource);
  // Releasing comes last, since an owned handle cannot be used, or unlocked, afterwards.
  if (owned) file.ReleaseResourceHandle(resource);
}

void VString::FromResourceString(VResourceFile& file, int16_t listID, int16_t index, const VString* name) {
  Empty();
  SetNull(false);
  if (name) {
    file.GetIndStringByName(*this, *name, index);
  } else {
    file.GetIndString(*this, listID, index);
  }
}

void VString::FromTextResource(VResourceFile& file, int16_t id, const VString* name) {
  Empty();
  SetNull(false);
  bool owned = false;
  TbHandle resource = FindText(file, kTypeText, id, name, &owned);
  if (!resource) return;
  const void* data = file.LockResourceData(resource);
  // Unlike 'STR ', this type has no length byte, so the resource's size is the length of the text.
  if (data) AppendBytes(data, file.GetResourceSize(resource), kCharSetMac);
  file.UnlockResourceData(resource);
  if (owned) file.ReleaseResourceHandle(resource);
}

void VArrayString::LoadStringList(VResourceFile& file, int16_t id) { file.GetStringList(id, *this); }

void VArrayString::AppendFromStringList(VResourceFile& file, int16_t id) { file.AppendStringList(id, *this); }

int16_t VArrayString::SaveStringList(VResourceFile& file, int16_t id, const VString* name) {
  // The new list is built before the old one is removed; when that fails, the file keeps its list
  // and the answer is -1.
  TbHandle list = NewStringListData();
  if (!list) return -1;
  file.RemoveResource(kTbTypeStringList, id);
  // AddResourceHandle disposes of the handle and clears the variable, so nothing is left to free
  // here.
  return file.AddResourceHandle(&list, kTbTypeStringList, id, name);
}
