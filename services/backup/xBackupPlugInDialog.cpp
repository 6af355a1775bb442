// The panel is the view of the form's plug-in area, bound by its name to the default area call-back:
// made when the form opens, over the area's rectangle in the form's window, and deleted by the area's
// close when the form goes; the form's window routes clicks and drawing to it as to any of its frames.
#include "services/backup/xBackupPlugInDialog.h"

#include <algorithm>
#include <utility>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "server/index/Journal.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupRollback.h"
#include "services/backup/xBackupPlugin.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr char kFormName[] = "BackupLogReader";
constexpr char kAreaName[] = "xBackupPlugin";
constexpr char kIntegrateButton[] = "b_Integrate";
constexpr char kHeaderText[] = "mHeader";
constexpr int16_t kBrowserTexts = 3100;
constexpr int16_t kTitleText = 84;
constexpr int16_t kUnreadableJournalText = 85;
constexpr int16_t kConfirmRollbackText = 100;
constexpr int16_t kModalKind = 1;
constexpr int16_t kAreaNumber = 1;  // the form's one plug-in area
constexpr int32_t kIdleTicks = 6;   // the panel's idle events while the dialog is open

// The scheduler of backups is held while the browser is open.
struct HeldScheduler {
  bool wasActive = false;
  HeldScheduler() {
    if (Backup().scheduler && (wasActive = Backup().scheduler->IsActive())) Backup().scheduler->Stop();
  }
  ~HeldScheduler() {
    if (wasActive && Backup().scheduler) Backup().scheduler->Activate();
  }
};

// The engine's backup begun (the call-back's 443) for the time of the dialog, ended (444) before a
// rollback closes the database.
struct EngineBackup {
  bool journal;
  int16_t error = 0;
  bool ended = false;
  explicit EngineBackup(bool journalInUse) : journal(journalInUse) {
    error = journal ? VEngine::BeginBackupFreeze() : VEngine::BeginBackupFreezeAlternate();
    ended = error != 0;
  }
  void End() {
    if (std::exchange(ended, true)) return;
    if (journal) VEngine::EndBackupFreeze();
    else VEngine::EndBackupFreezeAlternate();
  }
  ~EngineBackup() { End(); }
};

// The area event handed to the panel, with the area's rectangle in the form's window.
struct AreaEvent {
  TbEventRecord event{};
  int16_t rect[4] = {};
  unsigned char name[32] = {};
  VPlugIn* panel = nullptr;
  AreaCallData data;
  AreaEvent(int16_t what, uint32_t message, const ObjectRect& r) {
    event.what = what;
    event.message = message;
    event.when = kAreaNumber;
    rect[0] = int16_t(r.top), rect[1] = int16_t(r.left), rect[2] = int16_t(r.bottom), rect[3] = int16_t(r.right);
    name[0] = uint8_t(sizeof kAreaName - 1);
    std::copy_n(kAreaName, sizeof kAreaName - 1, name + 1);
    data.event = &event;
    data.rectangle = rect;
    data.name = name;
    data.panelSlot = &panel;
  }
};

VFormObject* AreaObject(DialogContext* context) {
  auto* form = context ? static_cast<VFormContext*>(context->form) : nullptr;
  return form ? form->FindFormObjectByVariable(kAreaName) : nullptr;
}

}  // namespace

std::string LastBackupToRestore() {
  const std::string& path = Backup().settings.lastBackupPath;
  return !path.empty() && BackupItemExists(path) ? path : std::string();
}

xBackupPlugInDialog::xBackupPlugInDialog(bool backupExists)
    : VDialQ9(nullptr, kFormName, true), fBackupExists(backupExists) {
  SetTitle(TbIndText(kBrowserTexts, kTitleText));
}

xBackupPlugInDialog::~xBackupPlugInDialog() { CleanUp(); }

VPlugIn* xBackupPlugInDialog::CreateAreaView(const std::string& areaName, AreaCallData* data) {
  if (areaName != kAreaName || fPlugIn) return nullptr;
  fPlugIn = new xBackupPlugin(this, data ? data->name : nullptr, data);
  return fPlugIn;
}

bool xBackupPlugInDialog::BindAreas() {
  BindAreaCallback(kAreaName);
  return true;
}

bool xBackupPlugInDialog::AfterOpen() {
  fReadError = fPlugIn ? fPlugIn->ReadJournal() : 0;
  SetVariableText(kHeaderText, fReadError != 0 ? TbIndText(kBrowserTexts, kUnreadableJournalText) : std::string());
  FollowChoice();
  if (fPlugIn) SetTimer(kIdleTicks, 0);
  return true;
}

void xBackupPlugInDialog::TimerFired(int16_t) {
  VFormObject* area = AreaObject(GetContext());
  TbWindowPtr window = GetNativeWindow();
  if (!fPlugIn || !area || !window) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  AreaEvent idle(kAreaIdle, 0, area->GetWindowRect());
  fPlugIn->HandleAreaEvent(idle.data);
  TbSetPort(saved);
}

void xBackupPlugInDialog::CleanUp() {
  // The area's close, when the form goes, deletes the panel.
  xBackupPlugin* panel = std::exchange(fPlugIn, nullptr);
  if (!panel) return;
  StopTimer();
  fChosen = panel->GetSelectedOperation();
}

int64_t xBackupPlugInDialog::GetSelectedOperation() const { return fPlugIn ? fPlugIn->GetSelectedOperation() : fChosen; }

bool xBackupPlugInDialog::MayIntegrate() const { return fBackupExists && GetSelectedOperation() != 0; }

void xBackupPlugInDialog::FollowChoice() { EnableObject(kIntegrateButton, MayIntegrate()); }

bool xBackupPlugInDialog::HandleCommand(VFrame*, int32_t code, intptr_t) {
  if (code != kBackupRowChosen) return false;
  FollowChoice();
  return true;
}

bool xBackupPlugInDialog::CanAccept(const std::string&, int16_t) { return fReadError == 0 && MayIntegrate(); }

int16_t OpenJournalBrowser() {
  EnsureBackupObjects();  // the last backup it may restore is in the settings
  HeldScheduler held;
  const JournalState journal = CurrentJournalState();
  EngineBackup engine(journal.inUse);
  if (engine.error != 0) return engine.error;
  xBackupPlugInDialog dialog(!LastBackupToRestore().empty());
  int64_t operation = 0;
  if (dialog.Open(0, kModalKind) && dialog.GetReadError() == 0 && dialog.MayIntegrate()) operation = dialog.GetSelectedOperation();
  engine.End();
  if (operation == 0) return 1;
  unsigned char question[256];
  const std::string text = TbIndText(kBrowserTexts, kConfirmRollbackText);
  question[0] = uint8_t(std::min<size_t>(text.size(), 255));
  text.copy(reinterpret_cast<char*>(question + 1), question[0]);
  if (!ShowConfirmDialog(nullptr, question)) return 1;
  return StartRollback(operation);
}
