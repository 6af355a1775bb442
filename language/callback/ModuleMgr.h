// ModuleMgr: the components of the open database. Loaded once at the opening from the structure's
// 'MODQ' and 'MAPQ' resources, it answers for any design resource which component owns it, at which
// protection level, and with which key its protected contents are unscrambled; it gives the
// pseudo-resource files those keys and the language core the methods components hide. One
// lookup is remembered, since callers ask several questions of the same resource in a row.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "language/callback/ComponentModule.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

// Answers of LoadModules.
enum : int16_t {
  kModulesLoaded = 0,
  kModuleTooOld = 1,
  kModuleTooNew = 2,
  kModuleUnusable = 3,
};

class ModuleMgr : public VObject {
 public:
  int16_t LoadModules();
  bool FindModuleResource(TbTypeCode type, int16_t id);
  int16_t GetModuleResourceLevel(TbTypeCode type, int16_t id);
  bool IsModuleResourceVisible(TbTypeCode type, int16_t id);
  bool IsModuleResourceReadable(TbTypeCode type, int16_t id);
  bool IsModuleResourceEditable(TbTypeCode type, int16_t id);
  // The design lists' three questions: listed (level other than 3, or every object shown), viewable
  // (level 0 or 1), editable (level 0).
  bool IsObjectListed(TbTypeCode type, int16_t id) { return IsModuleResourceVisible(type, id); }
  bool IsObjectViewable(TbTypeCode type, int16_t id) { return IsModuleResourceReadable(type, id); }
  bool IsObjectEditable(TbTypeCode type, int16_t id) { return IsModuleResourceEditable(type, id); }
  uint32_t GetModuleResourceKey(TbTypeCode type, int16_t id);
  const Module* FindModuleByName(const VString& name) const;
  int16_t TranslateModuleResourceID(const VString& componentName, TbTypeCode type, int16_t id) const;
  int16_t ModuleNumber(int16_t index) const;  // index from 0; -1 past the end
  int16_t CountModules() const { return int16_t(fModules.size()); }
  void GetModuleName(const Module& module, VString& name) const { name = module.name; }
  // Positions (from 1) of the project methods no component hides; the others get the method list's
  // hidden mark.
  void BuildVisibleMethodList();
  const std::vector<int16_t>& VisibleMethods() const { return fVisibleMethods; }
  // The server's check: a method marked protected in the structure is one a component keeps
  // unreadable, an unmarked one is readable (every type instead of methods alone with allTypes).
  bool ProtectionMarksAgree(bool allTypes);
  void SetShowAll(bool showAll) { fShowAll = showAll; }

 private:
  void Remember(TbTypeCode type, int16_t id);
  int16_t TablePosition(int16_t tableNumber) const;

  std::vector<std::unique_ptr<Module>> fModules;
  TbTypeCode fLastType = TbFourCC("    ");
  int16_t fLastId = 0;
  int16_t fLastLevel = 0;
  uint32_t fLastKey = 0;
  const Module* fLastModule = nullptr;
  bool fShowAll = false;
  std::vector<int16_t> fVisibleMethods;
};

// The manager of the open database; null while none is open.
ModuleMgr* TheModuleMgr();
// A new manager for the opened structure, its components loaded (on the server with the check of
// protection marks unless skipped), registered with the structure's pseudo-resource file and the
// language core: 0 or LoadModules' error, after which the manager is gone again.
int16_t OpenDatabaseModules(bool serverCheck, bool checkAllTypes);
void CloseDatabaseModules();
// Whether a component keeps the method (by its code's resource number) hidden: the language core's
// filter of the methods it lists.
bool ComponentHidesMethod(int16_t methodNumber);
// The attention text (list 444) of a LoadModules error, length-prefixed.
void ModuleErrorText(int16_t error, unsigned char* text);
// OpenDatabaseModules for a database that opens, with the attention alert of an error.
int16_t OpenDatabaseModulesOrAlert(bool serverCheck);
