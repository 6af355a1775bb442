// ModuleMgr: loading the components of the structure and answering for their resources.
#include "language/callback/ModuleMgr.h"

#include <cstring>

#include "language/callback/CallBackState.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureTables.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr TbTypeCode kMethodCodeType = TbFourCC("CCQ9");
constexpr int16_t kModuleErrorList = 444;
constexpr int32_t kMethodFlagsAt = 34;
constexpr uint8_t kMethodHiddenMark = 0x01;
constexpr int32_t kTableCountAt = 0;
constexpr int32_t kTableEntriesAt = 64;
constexpr int32_t kTableEntrySize = 14;

// The block of the resource, or null; the caller releases it.
TbHandle ReadStructureResource(CPseudoResFile& file, TbTypeCode type, int16_t id) {
  if (file.GetResourceSize(type, id) < 0) return nullptr;
  return file.GetResource(type, id, true);
}

uint32_t KeyOfComponentResource(TbTypeCode type, int16_t id) {
  ModuleMgr* modules = TheCallBackState().moduleMgr.get();
  return modules ? modules->GetModuleResourceKey(type, id) : 0;
}

int16_t Word(const char* p) {
  int16_t w = 0;
  std::memcpy(&w, p, sizeof w);
  return w;
}

}  // namespace

int16_t ModuleMgr::LoadModules() {
  CPseudoResFile* file = gStructurePseudoResFile;
  if (!file) return kModulesLoaded;
  const int16_t count = file->CountResources(kTypeModuleDescription, true);
  if (file->GetResourceSize(kTypeModulesRefused, kModulesRefusedId) >= 0) return kModuleUnusable;
  for (int16_t i = 1; i <= count; ++i) {
    int16_t n = 0;
    if (!file->GetIndexedInfo(nullptr, kTypeModuleDescription, i, &n)) return kModuleUnusable;
    TbHandle description = ReadStructureResource(*file, kTypeModuleDescription, n);
    TbHandle map = ReadStructureResource(*file, kTypeModuleIdMap, n);
    auto module = std::make_unique<Module>();
    const bool built = module->ReadDescription(description) && module->ReadIdMap(map);
    if (!built) return kModuleUnusable;
    module->number = n;
    const int16_t version = module->version;
    fModules.push_back(std::move(module));
    if (version < kOldestModuleVersion) return kModuleTooOld;
    if (version > kNewestModuleVersion) return kModuleTooNew;
  }
  fLastType = TbFourCC("    ");
  BuildVisibleMethodList();
  return kModulesLoaded;
}

void ModuleMgr::Remember(TbTypeCode type, int16_t id) {
  if (type == fLastType && id == fLastId) return;
  FindModuleResource(type, id);
}

bool ModuleMgr::FindModuleResource(TbTypeCode type, int16_t id) {
  fLastType = type;
  for (const auto& module : fModules) {
    if (const ObjetQ9* object = module->FindObject(type, id)) {
      fLastId = object->id;
      fLastLevel = object->level;
      fLastKey = object->key;
      fLastModule = module.get();
      return true;
    }
  }
  fLastId = id;
  fLastLevel = kModuleLevelEditable;
  fLastKey = 0;
  fLastModule = nullptr;
  return false;
}

int16_t ModuleMgr::GetModuleResourceLevel(TbTypeCode type, int16_t id) {
  Remember(type, id);
  return fLastLevel;
}

bool ModuleMgr::IsModuleResourceVisible(TbTypeCode type, int16_t id) {
  return fShowAll || GetModuleResourceLevel(type, id) != kModuleLevelHidden;
}

bool ModuleMgr::IsModuleResourceReadable(TbTypeCode type, int16_t id) {
  return GetModuleResourceLevel(type, id) < kModuleLevelUnreadable;
}

bool ModuleMgr::IsModuleResourceEditable(TbTypeCode type, int16_t id) {
  return GetModuleResourceLevel(type, id) == kModuleLevelEditable;
}

// A table's description is listed under the table's position in the table list.
int16_t ModuleMgr::TablePosition(int16_t tableNumber) const {
  TbHandle list = gStructurePseudoResFile ? gStructurePseudoResFile->FindResourceHandle(kBaseParametersType, 0) : nullptr;
  if (!list || !*list) return tableNumber;
  const int32_t size = TbGetHandleSize(list);
  if (size < kTableEntriesAt) return tableNumber;
  const int16_t tables = Word(*list + kTableCountAt);
  for (int32_t t = 1; t <= tables && kTableEntriesAt + t * kTableEntrySize <= size; ++t)
    if (Word(*list + kTableEntriesAt + (t - 1) * kTableEntrySize) == tableNumber) return int16_t(t);
  return tableNumber;
}

uint32_t ModuleMgr::GetModuleResourceKey(TbTypeCode type, int16_t id) {
  if (type == kTableDefinitionType) id = TablePosition(id);
  Remember(type, id);
  return fLastModule && fLastModule->version >= kKeyedModuleVersion ? fLastKey : 0;
}

const Module* ModuleMgr::FindModuleByName(const VString& name) const {
  for (const auto& module : fModules)
    if (module->name.CompareTo(name) == 0) return module.get();
  return nullptr;
}

int16_t ModuleMgr::TranslateModuleResourceID(const VString& componentName, TbTypeCode type, int16_t id) const {
  const Module* module = FindModuleByName(componentName);
  return module ? module->TranslateID(type, id) : id;
}

int16_t ModuleMgr::ModuleNumber(int16_t index) const {
  return index >= 0 && index < CountModules() ? fModules[size_t(index)]->number : int16_t(-1);
}

void ModuleMgr::BuildVisibleMethodList() {
  fVisibleMethods.clear();
  LoadMethodNameList();
  TbHandle list = ProjectMethodList();
  const int16_t count = ProjectMethodCount();
  for (int16_t position = 1; position <= count; ++position) {
    if (!list || TbGetHandleSize(list) < int32_t(position) * kMethodEntrySize) break;
    uint8_t* flags = reinterpret_cast<uint8_t*>(*list) + (position - 1) * kMethodEntrySize + kMethodFlagsAt;
    if (IsModuleResourceVisible(kMethodCodeType, ProjectMethodNumberAt(position))) {
      fVisibleMethods.push_back(position);
      *flags &= uint8_t(~kMethodHiddenMark);
    } else {
      *flags |= kMethodHiddenMark;
    }
  }
  RebuildMethodIndexes(list != nullptr);
}

bool ModuleMgr::ProtectionMarksAgree(bool allTypes) {
  CPseudoResFile* file = gStructurePseudoResFile;
  if (!file) return true;
  for (int16_t t = 1; t <= file->CountTypes(); ++t) {
    const TbTypeCode type = file->GetIndexedType(t);
    if (!allTypes && type != kMethodCodeType) continue;
    for (int16_t i = 1; i <= file->CountResources(type, true); ++i) {
      uint16_t attributes = 0;
      int16_t id = 0;
      if (!file->GetIndexedInfo(&attributes, type, i, &id)) continue;
      const bool marked = (attributes & kPseudoResProtected) != 0;
      if (marked != (GetModuleResourceLevel(type, id) >= kModuleLevelUnreadable)) return false;
    }
  }
  return true;
}

ModuleMgr* TheModuleMgr() { return TheCallBackState().moduleMgr.get(); }

bool ComponentHidesMethod(int16_t methodNumber) {
  ModuleMgr* modules = TheModuleMgr();
  return modules && !modules->IsModuleResourceVisible(kMethodCodeType, methodNumber);
}

int16_t OpenDatabaseModules(bool serverCheck, bool checkAllTypes) {
  CloseDatabaseModules();
  std::unique_ptr<ModuleMgr>& modules = TheCallBackState().moduleMgr;
  modules = std::make_unique<ModuleMgr>();
  int16_t error = modules->LoadModules();
  if (error == kModulesLoaded && serverCheck && !modules->ProtectionMarksAgree(checkAllTypes))
    error = kModuleUnusable;
  if (error != kModulesLoaded) {
    CloseDatabaseModules();
    return error;
  }
  if (gStructurePseudoResFile) gStructurePseudoResFile->SetKeyProvider(KeyOfComponentResource);
  modules->BuildVisibleMethodList();
  return kModulesLoaded;
}

void CloseDatabaseModules() {
  if (!TheCallBackState().moduleMgr) return;
  if (gStructurePseudoResFile) gStructurePseudoResFile->SetKeyProvider(nullptr);
  TheCallBackState().moduleMgr.reset();
  RebuildMethodIndexes(ProjectMethodList() != nullptr);
}

void ModuleErrorText(int16_t error, unsigned char* text) {
  const int16_t item = error == kModuleTooOld ? 4 : error == kModuleTooNew ? 5 : 3;
  TbGetIndString(text, kModuleErrorList, item);
}

int16_t OpenDatabaseModulesOrAlert(bool serverCheck) {
  const int16_t error = OpenDatabaseModules(serverCheck, false);
  if (error != kModulesLoaded) {
    unsigned char text[256] = {0};
    ModuleErrorText(error, text);
    ShowAttentionAlert(text);
  }
  return error;
}
