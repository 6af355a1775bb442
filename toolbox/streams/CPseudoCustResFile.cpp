// CPseudoCustResFile: the alternate file answers for itself only once its map is loaded; before
// that, the writes open or create it first and every question answers its empty result.
#include "toolbox/streams/CPseudoCustResFile.h"

#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"

namespace {

// The owner's name up to and including its last ".", then the alternate's extension; a name
// without a "." gives the extension alone.
TbFileSpec AlternateSpec(const TbFileSpec& owner) {
  static const unsigned char kClientExtension[] = "REA";
  static const unsigned char kServerExtension[] = "Q9A";
  const unsigned char* extension = PseudoResOnServer ? kServerExtension : kClientExtension;
  TbFileSpec spec = owner;
  int32_t keep = 0;
  for (int32_t k = owner.name[0]; k >= 1; --k) {
    if (owner.name[k] == '.') {
      keep = k;
      break;
    }
  }
  if (keep > 255 - 3) keep = 255 - 3;
  for (int32_t k = 0; k < 3; ++k) spec.name[keep + 1 + k] = extension[k];
  spec.name[0] = uint8_t(keep + 3);
  return spec;
}

}  // namespace

CPseudoCustResFile::CPseudoCustResFile(const TbFileSpec& ownerSpec, TbTypeCode creator)
    : CPseudoResFile(AlternateSpec(ownerSpec), false), fFileType(kPseudoResFileTypeAlternate), fCreator(creator) {}

bool CPseudoCustResFile::Open(bool force) {
  const bool opened = CPseudoResFile::Open(force);
  if (gPseudoResManager) gPseudoResManager->Unlink(this);
  return opened;
}

bool CPseudoCustResFile::EnsureOpen() {
  if (IsOpen()) return true;
  const bool created = Create(fCreator, fFileType);
  if (gPseudoResManager) gPseudoResManager->Unlink(this);
  return created;
}

bool CPseudoCustResFile::IsProtected(TbHandle data) {
  const PseudoResEntry* entry = IsOpen() ? EntryOfHandle(data) : nullptr;
  SetPseudoResError(entry ? 0 : kPseudoResNoFileOfHandle);
  return entry && (entry->attributes & kPseudoResProtected);
}

bool CPseudoCustResFile::AddResource(TbHandle data, TbTypeCode type, int16_t id, bool convert) {
  return EnsureOpen() && CPseudoResFile::AddResource(data, type, id, convert);
}

bool CPseudoCustResFile::AddResourceCopy(TbHandle data, TbTypeCode type, int16_t id, uint32_t stamp) {
  return EnsureOpen() && CPseudoResFile::AddResourceCopy(data, type, id, stamp);
}

bool CPseudoCustResFile::WriteNewResource(const void* data, int32_t length, TbTypeCode type, int16_t id,
                                          uint32_t stamp) {
  return EnsureOpen() && CPseudoResFile::WriteNewResource(data, length, type, id, stamp);
}

bool CPseudoCustResFile::ChangedResource(TbHandle data) {
  return EnsureOpen() && CPseudoResFile::ChangedResource(data);
}

void CPseudoCustResFile::Close(bool updateFirst) {
  if (!IsOpen()) {
    delete this;
    return;
  }
  CPseudoResFile::Close(updateFirst);
}

// The questions: the base's answer once open, the empty answer before.
#define ANSWER_WHEN_OPEN(empty, call) \
  if (!IsOpen()) return empty;        \
  return CPseudoResFile::call

bool CPseudoCustResFile::GetResourceName(TbTypeCode type, int16_t id, unsigned char* name) {
  if (!IsOpen()) name[0] = 0;
  ANSWER_WHEN_OPEN(false, GetResourceName(type, id, name));
}
bool CPseudoCustResFile::SetResourceName(TbTypeCode type, int16_t id, const unsigned char* name) {
  ANSWER_WHEN_OPEN(false, SetResourceName(type, id, name));
}
TbHandle CPseudoCustResFile::GetResourceNames(TbTypeCode type) { ANSWER_WHEN_OPEN(nullptr, GetResourceNames(type)); }
VWordArray* CPseudoCustResFile::GetResourceIDs(TbTypeCode type) { ANSWER_WHEN_OPEN(nullptr, GetResourceIDs(type)); }
VLongArray* CPseudoCustResFile::GetTypes() { ANSWER_WHEN_OPEN(nullptr, GetTypes()); }
int32_t CPseudoCustResFile::GetResourceSize(TbTypeCode type, int16_t id) {
  ANSWER_WHEN_OPEN(0, GetResourceSize(type, id));
}
TbTypeCode CPseudoCustResFile::GetIndexedType(int16_t index) {
  ANSWER_WHEN_OPEN(kPseudoResUnknownType, GetIndexedType(index));
}
TbHandle CPseudoCustResFile::ReadResourceCopy(TbTypeCode type, int16_t id, uint32_t* stamp) {
  ANSWER_WHEN_OPEN(nullptr, ReadResourceCopy(type, id, stamp));
}
TbHandle CPseudoCustResFile::GetResource(TbTypeCode type, int16_t id, bool includeProtected) {
  ANSWER_WHEN_OPEN(nullptr, GetResource(type, id, includeProtected));
}
bool CPseudoCustResFile::VisitResource(TbTypeCode type, int16_t id, bool includeProtected,
                                       CPseudoResVisitor& visitor) {
  ANSWER_WHEN_OPEN(false, VisitResource(type, id, includeProtected, visitor));
}
TbHandle CPseudoCustResFile::GetIndexedResource(TbTypeCode type, int16_t index) {
  ANSWER_WHEN_OPEN(nullptr, GetIndexedResource(type, index));
}
bool CPseudoCustResFile::RemoveResource(TbTypeCode type, int16_t id, bool includeProtected) {
  ANSWER_WHEN_OPEN(false, RemoveResource(type, id, includeProtected));
}
bool CPseudoCustResFile::RemoveResourceOfHandle(TbHandle data) { ANSWER_WHEN_OPEN(false, RemoveResourceOfHandle(data)); }
bool CPseudoCustResFile::DropEntry(TbTypeCode type, int16_t id) { ANSWER_WHEN_OPEN(false, DropEntry(type, id)); }
bool CPseudoCustResFile::WasPurgeable(TbHandle data) { ANSWER_WHEN_OPEN(false, WasPurgeable(data)); }
int16_t CPseudoCustResFile::CountTypes() { ANSWER_WHEN_OPEN(0, CountTypes()); }
TbHandle CPseudoCustResFile::FindResourceHandle(TbTypeCode type, int16_t id) {
  ANSWER_WHEN_OPEN(nullptr, FindResourceHandle(type, id));
}
bool CPseudoCustResFile::GetResourceInfo(TbHandle data, int16_t* id, TbTypeCode* type) {
  ANSWER_WHEN_OPEN(false, GetResourceInfo(data, id, type));
}
bool CPseudoCustResFile::RefreshResource(TbHandle data) { ANSWER_WHEN_OPEN(false, RefreshResource(data)); }
TbHandle CPseudoCustResFile::ListResources() { ANSWER_WHEN_OPEN(nullptr, ListResources()); }
bool CPseudoCustResFile::FindEntry(TbTypeCode type, int16_t id, int16_t* typeIndex, int16_t* entryIndex,
                                   bool includeProtected) {
  ANSWER_WHEN_OPEN(false, FindEntry(type, id, typeIndex, entryIndex, includeProtected));
}
bool CPseudoCustResFile::WriteChangedData() { ANSWER_WHEN_OPEN(false, WriteChangedData()); }
bool CPseudoCustResFile::UpdateFile() { ANSWER_WHEN_OPEN(false, UpdateFile()); }
bool CPseudoCustResFile::FindEntryOfHandle(TbHandle data, int16_t* typeIndex, int16_t* entryIndex) {
  ANSWER_WHEN_OPEN(false, FindEntryOfHandle(data, typeIndex, entryIndex));
}
bool CPseudoCustResFile::SetResourceMark(TbHandle data, int16_t operation) {
  ANSWER_WHEN_OPEN(false, SetResourceMark(data, operation));
}
bool CPseudoCustResFile::LockResource(TbHandle data) { ANSWER_WHEN_OPEN(false, LockResource(data)); }
bool CPseudoCustResFile::UnlockResource(TbHandle data) { ANSWER_WHEN_OPEN(false, UnlockResource(data)); }
bool CPseudoCustResFile::MarkResourcePurgeable(TbHandle data) { ANSWER_WHEN_OPEN(false, MarkResourcePurgeable(data)); }
bool CPseudoCustResFile::MarkResourceNonPurgeable(TbHandle data) {
  ANSWER_WHEN_OPEN(false, MarkResourceNonPurgeable(data));
}
bool CPseudoCustResFile::DetachResource(TbHandle data) { ANSWER_WHEN_OPEN(false, DetachResource(data)); }
bool CPseudoCustResFile::ProtectResource(TbHandle data) { ANSWER_WHEN_OPEN(false, ProtectResource(data)); }
bool CPseudoCustResFile::GetIndexedInfo(uint16_t* attributes, TbTypeCode type, int16_t index, int16_t* id) {
  ANSWER_WHEN_OPEN(false, GetIndexedInfo(attributes, type, index, id));
}
uint32_t CPseudoCustResFile::GetStamp(TbTypeCode type, int16_t id, bool includeProtected) {
  ANSWER_WHEN_OPEN(0, GetStamp(type, id, includeProtected));
}
uint32_t CPseudoCustResFile::GetStampOfHandle(TbHandle data) { ANSWER_WHEN_OPEN(0, GetStampOfHandle(data)); }
int16_t CPseudoCustResFile::CountResources(TbTypeCode type, bool includeProtected) {
  ANSWER_WHEN_OPEN(0, CountResources(type, includeProtected));
}
int16_t CPseudoCustResFile::UniqueID(TbTypeCode type) { ANSWER_WHEN_OPEN(1, UniqueID(type)); }
TbHandle CPseudoCustResFile::ListDuplicateIDs(PseudoResProgress progress, void* userData) {
  ANSWER_WHEN_OPEN(nullptr, ListDuplicateIDs(progress, userData));
}
bool CPseudoCustResFile::Verify(PseudoResProgress progress, void* userData) {
  ANSWER_WHEN_OPEN(true, Verify(progress, userData));
}
TbHandle CPseudoCustResFile::FetchForEditing(TbTypeCode type, int16_t id, bool* busy, bool includeProtected) {
  if (!IsOpen() && busy) *busy = false;
  ANSWER_WHEN_OPEN(nullptr, FetchForEditing(type, id, busy, includeProtected));
}
bool CPseudoCustResFile::ReleaseEditLock(TbTypeCode type, int16_t id) { ANSWER_WHEN_OPEN(false, ReleaseEditLock(type, id)); }
int16_t CPseudoCustResFile::FindType(TbTypeCode type) { ANSWER_WHEN_OPEN(0, FindType(type)); }
bool CPseudoCustResFile::WriteMap() { ANSWER_WHEN_OPEN(false, WriteMap()); }
