// DatabaseProperties: the dialog's run. The record is fetched with the busy test, which also locks it
// for this user; every way out gives the lock back. A value refused on acceptance keeps the dialog
// open with what the user typed, so nothing is lost to a typing slip.
#include "app/shell/DatabaseProperties.h"

#include <algorithm>
#include <string>

#include "app/shell/AppShellState.h"
#include "app/shell/DatabaseInfoRecord.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/ShortcutKeys.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr char kForm[] = "Database Properties";
constexpr char kAcceptObject[] = "Apply";
constexpr TbTypeCode kInfoRecordType = TbFourCC("PRQ9");
constexpr int16_t kInfoRecordId = 0;

DialogContext*& OpenDialogNow() { return CurrentAppShellState().openDatabaseProperties; }

void Tell(const std::string& message) {
  unsigned char text[256];
  CopyCStringToPascal(message.substr(0, 255).c_str(), text);
  ShowAttentionAlert(text);
}

// The record's bytes, or false when it is missing or too short to hold its fields.
bool ReadRecord(TbHandle h, DatabaseInfoRecord* record) {
  if (!h) return false;
  HandleStateSaver lock(h);
  return record->Assign(reinterpret_cast<const uint8_t*>(*h), size_t(TbGetHandleSize(h)));
}

// The record written into its handle and saved to the structure.
bool SaveRecord(TbHandle h, const DatabaseInfoRecord& record) {
  {
    HandleStateSaver lock(h);
    std::copy(record.Bytes().begin(), record.Bytes().end(), reinterpret_cast<uint8_t*>(*h));
  }
  if (!ChangedPseudoResource(h)) return false;
  UpdatePseudoResFile(CurPseudoResFile());
  return PseudoResError == 0;
}

// The loop until the dialog closes; whether it was accepted with every value taken into the record.
bool RunLoop(DialogContext* c, DatabaseInfoRecord* record) {
  unsigned char object[32];
  bool cancelled = false;
  while (!RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested) {
    if (!EqualPascalToCString(object, kAcceptObject)) continue;
    RetainDialog(c);
    const int16_t refused = TakeDatabaseInfoRecord(c, record);
    ReleaseDialog(c);
    if (refused == 0) return true;
    Tell(TbIndText(kPropertiesTexts, refused));
  }
  return false;
}

}  // namespace

DialogContext* OpenDatabasePropertiesDialog() { return OpenDialogNow(); }

bool OpenDatabaseProperties() {
  bool busy = false;
  TbHandle h = FetchPseudoResource(kInfoRecordType, kInfoRecordId, &busy, true);
  if (busy) {
    ShowStructureChangeAlert();
    return false;
  }
  DatabaseInfoRecord record;
  ShortcutKeys keys;
  if (!ReadRecord(h, &record)) {
    if (h) ReleasePseudoResourceLockOfHandle(h);
    Tell(TbIndText(kPropertiesTexts, kPropertiesDamagedText));
    return false;
  }
  TbPort* savedPort = nullptr;
  DialogContext* c = OpenPreferencesPageForm(kForm, &savedPort);
  bool accepted = false;
  int16_t saveError = 0;
  if (c) {
    if (!c->closed) {
      RetainDialog(c);
      ShowDatabaseInfoRecord(c, record);
      LoadShortcutKeys(c, &keys);
      ReleaseDialog(c);
      OpenDialogNow() = c;
      accepted = RunLoop(c, &record);
      if (accepted) {
        RetainDialog(c);
        saveError = SaveShortcutKeys(c, &keys);
        ReleaseDialog(c);
      }
      OpenDialogNow() = nullptr;
    }
    ClosePreferencesPageForm(c, savedPort);
  }
  if (accepted && !SaveRecord(h, record)) saveError = PseudoResError;
  if (accepted && saveError != 0) {
    Tell(TbIndText(kPropertiesTexts, kPropertiesNotSavedText) + std::to_string(saveError) + ".");
    accepted = false;
  }
  ReleasePseudoResourceLockOfHandle(h);
  return accepted;
}
