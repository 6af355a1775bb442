// VDesignResFile: each operation is one or two calls through the engine's entry or its resource
// handlers; the block's error decides the answer. An update that fails says so instead of answering
// 0, so that a caller never takes unwritten design objects for saved ones.
#include "toolbox/streams/VDesignResFile.h"

#include <cstring>

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/streams/EngineResourceHandlers.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/PseudoResFormat.h"
#include "toolbox/streams/PseudoResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VString.h"

namespace {

constexpr int32_t kNameLimit = 80;       // names set through the structure
constexpr int32_t kLookupNameLimit = 255;

TbHandle HandleOf(const EngineBlock& block) { return reinterpret_cast<TbHandle>(block.handle); }

void PutName(EngineBlock& block, const VString& name, int32_t limit) { name.ToPString(block.text, limit, kCharSetMac); }

void PutName(EngineBlock& block, const unsigned char* name, int32_t limit) {
  const uint8_t length = name ? uint8_t(name[0] > limit ? limit : name[0]) : 0;
  block.text[0] = length;
  if (length) std::memcpy(block.text + 1, name + 1, length);
}

void PutName(EngineBlock& block, const char* name, int32_t limit) {
  const size_t length = name ? strnlen(name, size_t(limit)) : 0;
  block.text[0] = uint8_t(length);
  if (length) std::memcpy(block.text + 1, name, length);
}

void TakeName(const EngineBlock& block, VString& name, int32_t limit) {
  unsigned char text[256];
  text[0] = uint8_t(block.text[0] > limit ? limit : block.text[0]);
  std::memcpy(text + 1, block.text + 1, text[0]);
  name.FromPString(text, kCharSetMac);
}

}  // namespace

// ---- building ----

VDesignResFile::VDesignResFile() {
  EngineBlock block;
  VEngine::GetCallBack()(-kSelCurrentStructure, &block);
  fPseudoFile = block.table > 0 ? block.table : int16_t(-1);
  fCompanionFile = fPseudoFile == -1 ? int16_t(-1) : block.field;
}

VDesignResFile::VDesignResFile(const char* path) { Open(-kSelOpenStructure, path); }

VDesignResFile::VDesignResFile(const char* path, bool create) {
  Open(create ? -kSelCreateStructure : -kSelOpenStructure, path);
}

void VDesignResFile::Open(int16_t selector, const char* path) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(path);
  VEngine::GetCallBack()(selector, &block);
  fPseudoFile = block.table > 0 ? block.table : int16_t(-1);
  fCompanionFile = fPseudoFile == -1 ? int16_t(-1) : block.field;
  fOwned = fPseudoFile != -1;
}

VDesignResFile::~VDesignResFile() {
  if (!fOwned) return;
  EngineBlock block = Block();
  VEngine::GetCallBack()(-kSelCloseStructure, &block);
  if (fCompanionFile >= 0) TbCloseResFile(fCompanionFile);
}

EngineBlock VDesignResFile::Block(TbTypeCode type, int16_t id) const {
  EngineBlock block;
  block.table = fPseudoFile;
  block.first = intptr_t(type);
  block.second = id;
  return block;
}

int16_t VDesignResFile::Call(int16_t selector, EngineBlock& block) const {
  VEngine::GetCallBack()(selector, &block);
  return block.error;
}

// ---- adding and removing ----

int16_t VDesignResFile::AddResourceData(TbTypeCode type, int16_t id, const VString* name, const void* data,
                                        int32_t size) {
  if (fPseudoFile == -1 || size < 0) return -1;
  TbHandle copy = TbNewHandle(size);
  if (!copy) return -1;
  if (data && size > 0) std::memcpy(*copy, data, size_t(size));
  EngineBlock block = Block(type, id);
  block.flag = id == -1 ? 1 : 0;
  block.handle = reinterpret_cast<intptr_t>(copy);
  if (name) PutName(block, *name, kNameLimit);
  if (Call(-kSelResAdd, block) != 0) {
    // The handle belongs to the file only once the resource was added.
    if (!PseudoResFileOfHandle(copy, nullptr, nullptr)) TbDisposeHandle(copy);
    return -1;
  }
  return int16_t(block.second);
}

bool VDesignResFile::RemoveResourceHandle(TbHandle resource) {
  if (fPseudoFile == -1 || !resource) return false;
  EngineBlock block = Block();
  block.handle = reinterpret_cast<intptr_t>(resource);
  EngineResourceRemove(&block);
  return block.error == 0;
}

bool VDesignResFile::RemoveResource(TbTypeCode type, int16_t id) {
  if (fPseudoFile == -1) return false;
  EngineBlock block = Block(type, id);
  EngineResourceRemove(&block);
  return block.error == 0;
}

bool VDesignResFile::RemoveNamedResource(TbTypeCode type, const VString& name) {
  if (fPseudoFile == -1) return false;
  EngineBlock block = Block(type, 0);
  PutName(block, name, kLookupNameLimit);
  if (block.text[0] == 0) return false;
  EngineResourceRemove(&block);
  return block.error == 0;
}

bool VDesignResFile::RemoveAllResources(TbTypeCode type) {
  VArrayWord* ids = GetResourceIDs(type);
  if (!ids) return false;
  bool all = true;
  for (int32_t k = 1; k <= ids->GetCount(); ++k) {
    if (!RemoveResource(type, ids->GetWord(k))) all = false;
  }
  delete ids;
  return all;
}

// ---- getting ----

TbHandle VDesignResFile::GetResource(TbTypeCode type, int16_t id, bool* busy) {
  if (fPseudoFile == -1) return nullptr;
  EngineBlock block = Block(type, id);
  block.flag = busy ? 1 : 0;
  EngineResourceGet(&block);
  TbHandle resource = block.error == 0 ? HandleOf(block) : nullptr;
  if (busy) {
    *busy = block.flag != 0;
    if (resource && !*busy && fEditHandles.IndexOf(&resource) < 0) fEditHandles.Add(&resource);
  }
  return resource;
}

TbHandle VDesignResFile::GetNamedResource(TbTypeCode type, const unsigned char* name, bool* busy) {
  if (busy) *busy = false;
  const int16_t id = GetNamedResourceID(type, name);
  return id ? GetResource(type, id, busy) : nullptr;
}

TbHandle VDesignResFile::GetNamedResourceC(TbTypeCode type, const char* name, bool* busy) {
  if (busy) *busy = false;
  const int16_t id = GetNamedResourceIDC(type, name);
  return id ? GetResource(type, id, busy) : nullptr;
}

TbHandle VDesignResFile::GetResourceByText(TbTypeCode type, const VString& text, bool* busy) {
  if (busy) *busy = false;
  const int16_t id = GetNamedResourceIDText(type, text);
  return id ? GetResource(type, id, busy) : nullptr;
}

TbHandle VDesignResFile::GetIndexedResource(TbTypeCode type, int16_t index, bool* owned) {
  if (owned) *owned = true;
  if (fPseudoFile == -1) return nullptr;
  EngineBlock block = Block(type, index);
  EngineResourceIndexed(&block);
  return block.error == 0 ? HandleOf(block) : nullptr;
}

bool VDesignResFile::HasResource(TbTypeCode type, int16_t id) {
  TbHandle resource = GetResource(type, id, nullptr);
  if (resource) ReleaseResourceHandle(resource);
  return resource != nullptr;
}

// ---- releasing ----

bool VDesignResFile::DropEditHandle(TbHandle resource) {
  const int32_t index = resource ? fEditHandles.IndexOf(&resource) : -1;
  if (index < 0) return false;
  fEditHandles.DeleteAt(index);
  EngineBlock block = Block();
  block.handle = reinterpret_cast<intptr_t>(resource);
  Call(-kSelResReleaseLock, block);
  return true;
}

void VDesignResFile::ReleaseResourceByID(TbTypeCode type, int16_t id) {
  if (fPseudoFile == -1) return;
  TbHandle resource = nullptr;
  if (fEditHandles.GetCount() > 0) {
    EngineBlock load = Block();
    load.flag = 0;
    Call(-kSelResSetLoad, load);
    EngineBlock get = Block(type, id);
    EngineResourceGet(&get);
    resource = get.error == 0 ? HandleOf(get) : nullptr;
    EngineBlock restore = Block();
    restore.flag = load.flag;
    Call(-kSelResSetLoad, restore);
    DropEditHandle(resource);
  }
  EngineBlock release = Block(type, id);
  release.handle = reinterpret_cast<intptr_t>(resource);
  Call(-kSelResRelease, release);
}

void VDesignResFile::ReleaseResourceHandle(TbHandle resource) {
  if (fPseudoFile == -1 || !resource) return;
  DropEditHandle(resource);
  EngineBlock block = Block();
  block.handle = reinterpret_cast<intptr_t>(resource);
  Call(-kSelResRelease, block);
}

TbHandle VDesignResFile::DetachResourceCopy(TbHandle resource) {
  if (fPseudoFile == -1 || !resource) return nullptr;
  EngineBlock block = Block();
  block.handle = reinterpret_cast<intptr_t>(resource);
  return Call(-kSelResDetach, block) == 0 ? resource : nullptr;
}

void VDesignResFile::WriteResourceHandle(TbHandle resource) {
  if (fPseudoFile == -1 || !resource) return;
  EngineBlock block = Block();
  block.handle = reinterpret_cast<intptr_t>(resource);
  Call(-kSelResChanged, block);
}

int16_t VDesignResFile::UpdateFile() {
  if (fPseudoFile == -1) return kResourceFileNotOpen;
  EngineBlock block = Block();
  return Call(-kSelUpdateStructure, block);
}

// ---- questions ----

int16_t VDesignResFile::GetResourceIDOfHandle(TbHandle resource) {
  if (fPseudoFile == -1 || !resource) return -1;
  EngineBlock block = Block();
  block.handle = reinterpret_cast<intptr_t>(resource);
  EngineResourceInfo(&block);
  return block.error == 0 ? int16_t(block.second) : int16_t(-1);
}

int16_t VDesignResFile::GetIndexedResourceID(TbTypeCode type, int16_t index) {
  if (fPseudoFile == -1) return -1;
  EngineBlock indexed = Block(type, index);
  EngineResourceIndexed(&indexed);
  if (indexed.error != 0 || !indexed.handle) return 0;
  EngineBlock info = Block(type, 0);
  info.handle = indexed.handle;
  EngineResourceInfo(&info);
  return info.error == 0 ? int16_t(info.second) : int16_t(0);
}

int16_t VDesignResFile::GetNamedResourceID(TbTypeCode type, const unsigned char* name) {
  if (fPseudoFile == -1) return -1;
  EngineBlock block = Block(type, 0);
  PutName(block, name, kLookupNameLimit);
  if (block.text[0] == 0) return 0;
  EngineResourceInfo(&block);
  return block.error == 0 ? int16_t(block.second) : int16_t(0);
}

int16_t VDesignResFile::GetNamedResourceIDC(TbTypeCode type, const char* name) {
  unsigned char pname[256];
  EngineBlock scratch;
  PutName(scratch, name, kLookupNameLimit);
  std::memcpy(pname, scratch.text, size_t(scratch.text[0]) + 1);
  return GetNamedResourceID(type, pname);
}

int16_t VDesignResFile::GetNamedResourceIDText(TbTypeCode type, const VString& name) {
  unsigned char pname[256];
  name.ToPString(pname, kNameLimit, kCharSetMac);
  return GetNamedResourceID(type, pname);
}

VArrayLong* VDesignResFile::GetResourceTypes() {
  if (fPseudoFile == -1) return nullptr;
  EngineBlock block = Block();
  if (Call(-kSelResTypes, block) != 0 || !block.handle) return nullptr;
  TbHandle list = HandleOf(block);
  auto* types = new VArrayLong(0);
  const int32_t count = TbGetHandleSize(list) / 4;
  for (int32_t k = 0; types && k < count; ++k) {
    int32_t type = 0;
    std::memcpy(&type, *list + 4 * k, 4);
    types->AppendLong(type, false);
  }
  TbDisposeHandle(list);
  return types;
}

int16_t VDesignResFile::GetUniqueID(TbTypeCode type) {
  if (fPseudoFile == -1) return 0;
  EngineBlock block = Block(type);
  return Call(-kSelResUniqueID, block) == 0 ? int16_t(block.second) : int16_t(0);
}

VArrayString* VDesignResFile::GetResourceNames(TbTypeCode type) {
  if (fPseudoFile == -1) return nullptr;
  EngineBlock block = Block(type);
  EngineResourceNames(&block);
  if (block.error != 0 || !block.handle) return nullptr;
  TbHandle list = HandleOf(block);
  auto* names = new VArrayString(0);
  const int32_t count = TbGetHandleSize(list) / kPseudoResNameSlotSize;
  VStr<255> text;
  for (int32_t k = 0; names && k < count; ++k) {
    text.FromPString(reinterpret_cast<const unsigned char*>(*list) + k * kPseudoResNameSlotSize, kCharSetMac);
    names->AppendString(text, false);
  }
  TbDisposeHandle(list);
  return names;
}

VArrayWord* VDesignResFile::GetResourceIDs(TbTypeCode type) {
  if (fPseudoFile == -1) return nullptr;
  EngineBlock block = Block(type);
  EngineResourceIDs(&block);
  if (block.error != 0 || !block.handle) return nullptr;
  TbHandle list = HandleOf(block);
  auto* ids = new VArrayWord(0);
  const int32_t count = TbGetHandleSize(list) / 2;
  for (int32_t k = 0; ids && k < count; ++k) {
    int16_t id = 0;
    std::memcpy(&id, *list + 2 * k, 2);
    ids->AppendWord(id, false);
  }
  TbDisposeHandle(list);
  return ids;
}

void VDesignResFile::GetResourceName(VString& name, TbTypeCode type, int16_t id) {
  name.Empty();
  name.SetNull(false);
  if (fPseudoFile == -1) return;
  EngineBlock block = Block(type, id);
  EngineResourceInfo(&block);
  if (block.error == 0) TakeName(block, name, kPseudoResNameSlotSize);
}

void VDesignResFile::GetResourceNameOfHandle(VString& name, TbHandle resource) {
  name.Empty();
  name.SetNull(false);
  if (fPseudoFile == -1 || !resource) return;
  EngineBlock block = Block();
  block.handle = reinterpret_cast<intptr_t>(resource);
  EngineResourceInfo(&block);
  if (block.error == 0) TakeName(block, name, kPseudoResNameSlotSize);
}

int16_t VDesignResFile::CountResources(TbTypeCode type) {
  if (fPseudoFile == -1) return 0;
  EngineBlock block = Block(type);
  EngineResourceCount(&block);
  return block.error == 0 ? int16_t(block.third) : int16_t(0);
}

int32_t VDesignResFile::GetResourceDataSize(TbTypeCode type, int16_t id) {
  if (fPseudoFile == -1) return 0;
  EngineBlock block = Block(type, id);
  EngineResourceInfo(&block);
  return block.error == 0 ? int32_t(block.third) : 0;
}

void VDesignResFile::SetResourceName(TbTypeCode type, int16_t id, const VString& name) {
  if (fPseudoFile == -1) return;
  EngineBlock block = Block(type, id);
  PutName(block, name, kNameLimit);
  EngineResourceSetName(&block);
}

// ---- data ----

void* VDesignResFile::LockResourceData(TbHandle resource) {
  if (fPseudoFile == -1 || !resource) return nullptr;
  EngineBlock block = Block();
  block.flag = 1;
  block.handle = reinterpret_cast<intptr_t>(resource);
  return Call(-kSelResLock, block) == 0 ? *resource : nullptr;
}

void VDesignResFile::UnlockResourceData(TbHandle resource) {
  if (fPseudoFile == -1 || !resource) return;
  EngineBlock block = Block();
  block.flag = 0;
  block.handle = reinterpret_cast<intptr_t>(resource);
  Call(-kSelResLock, block);
}

int32_t VDesignResFile::GetResourceSize(TbHandle resource) {
  return fPseudoFile == -1 || !resource ? 0 : TbGetHandleSize(resource);
}

bool VDesignResFile::SetResourceSize(TbHandle resource, int32_t size) {
  if (fPseudoFile == -1 || !resource || size < 0) return false;
  const uint8_t state = TbHGetState(resource);
  TbHUnlock(resource);
  TbSetHandleSize(resource, size);
  TbHLock(resource);
  TbHSetState(resource, state);
  return TbGetHandleSize(resource) >= size;
}

// ---- current file ----

void VDesignResFile::BeginUse() {
  if (fPseudoFile == -1) return;
  EngineBlock block = Block();
  if (Call(-kSelUseResFile, block) == 0) fCurrentFiles.Push(block.table);
}

void VDesignResFile::EndUse() {
  if (fCurrentFiles.GetCount() == 0) return;
  EngineBlock block;
  block.table = fCurrentFiles.Pop();
  Call(-kSelUseResFile, block);
}

// ---- the structure's own operations ----

int16_t VDesignResFile::CreateTable(const VString& name, uint8_t firstOption, uint8_t secondOption,
                                    int16_t firstValue, int16_t secondValue, int16_t* tableNumber) {
  EngineBlock block = Block();
  PutName(block, name, kLookupNameLimit);
  block.flag = firstOption;
  block.secondFlag = secondOption;
  block.first = firstValue;
  block.second = secondValue;
  const int16_t error = Call(-kSelAddStructureTable, block);
  if (tableNumber) *tableNumber = error == 0 ? block.table : int16_t(0);
  return error;
}

int16_t VDesignResFile::CreateField(const VString& name, int16_t table, int16_t subTable, int16_t properties,
                                    int16_t* fieldNumber) {
  EngineBlock block = Block();
  PutName(block, name, kNameLimit);
  block.field = table;
  block.first = properties;
  block.second = subTable;
  const int16_t error = Call(-kSelAddStructureField, block);
  if (fieldNumber) *fieldNumber = error == 0 ? block.field : int16_t(0);
  return error;
}

bool VDesignResFile::CreateRelation(int16_t sourceTable, int16_t sourceField, int16_t targetTable,
                                    int16_t targetField, int32_t options) {
  EngineBlock block = Block();
  block.first = sourceTable;
  block.second = sourceField;
  block.third = targetTable;
  block.fourth = targetField;
  block.fifth = options;
  return Call(-kSelChangeStructureTables, block) != 0;
}

void VDesignResFile::UpdateStructureRelations() {
  EngineBlock block = Block();
  Call(-kSelCheckStructureFile, block);
}
