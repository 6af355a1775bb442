// VIntlManagerRoot: owns the international managers, one per locale, the converter data, one per
// table set, and the keyboard manager. Made at toolbox start-up (CreateIntlManagers) and deleted at
// shut-down. Every manager or converter data it answers carries a new reference that the caller
// releases.
#pragma once

#include <cstdint>
#include <map>

#include "toolbox/system/DialectTable.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/system/VKeyboardManager.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/VObject.h"

struct TbEventRecord;

class VIntlManagerRoot : public VObject {
 public:
  explicit VIntlManagerRoot(int32_t lcid);
  ~VIntlManagerRoot() override;
  VIntlManagerRoot(const VIntlManagerRoot&) = delete;
  VIntlManagerRoot& operator=(const VIntlManagerRoot&) = delete;

  VIntlMgr* GetManager(int32_t lcid);
  VIntlMgr* FindManager(int32_t lcid);
  // Makes the locale's manager the current one of the keyboard, and switches the keyboard to the
  // locale: the switch's answer.
  bool SetCurrentManager(int32_t lcid, int16_t flag);
  VIntlMgr* GetCurrentManager();
  // At toolbox start-up, once VSystem exists: the keyboard settings, then the default locale.
  void StartKeyboard();
  // Always false: callers convert the typed byte through their field's manager.
  bool TranslateKeyEvent(const TbEventRecord* event, char16_t* unit);
  VKeyboardManager& GetKeyboardManager() { return fKeyboard; }
  // The dialect table and its size in bytes.
  int32_t GetDialectTable(const DialectEntry** table) const;

  VIntlConverterData* GetConverterData(int32_t tableSet);
  // Hands a set's tables to a plug-in, which keeps them until ReleaseConverterData.
  bool GetConverterDescriptor(int32_t tableSet, ConverterDescriptor* descriptor);
  void ReleaseConverterData(int32_t tableSet);

 private:
  static int32_t KeyOf(int32_t lcid) { return lcid < 0 ? 0 : lcid; }

  VKeyboardManager fKeyboard;
  std::map<int32_t, VIntlMgr*> fManagers;
  VIntlMgr* fDefaultManager = nullptr;
  VIntlMgr* fCurrentManager = nullptr;
  VIntlConverterData* fConverterData[kIntlTableSetCount] = {};
  int32_t fPlugInReferences[kIntlTableSetCount] = {};  // descriptors handed out and not yet released
};

extern VIntlManagerRoot*& gIntlManagerRoot;  // null before start-up and after shut-down

void CreateIntlManagers(int32_t lcid);
void DeleteIntlManagers();
VIntlMgr* GetIntlManager(int32_t lcid);  // retained; null without a root
VIntlMgr* GetCurrentIntlManager();       // retained; null without a root or a current manager

bool IsDoubleByteLocale(int32_t lcid);
bool IsComplexScriptLocale(int32_t lcid);
bool IsRightToLeftLocale(int32_t lcid);
// The Windows font character set of a primary language (0 or below: the default manager's).
int32_t GetFontCharSetForLanguage(int32_t language);
// The locale's script code from the script table; false (the output untouched) when not listed.
bool LookUpScriptCode(int32_t lcid, int16_t* scriptCode);
