/*
 * Runs the settings dialog as a loop of modal pages: ShowPreferences settles the first page, and
 * the way each page ends either gives the result or names the page to run next. The backup pages
 * are reached through a service hook, and their answer ends the loop. The helpers at the end open
 * and close one page's form; a page runs its own event loop between the two calls, as the print
 * form chooser does.
 */
#include "app/shell/PreferencesDialog.h"

#include "app/shell/PublicationPreferencesPage.h"
#include "app/shell/WebPreferencesPage.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int16_t kDialogWindowType = 5;

bool NoBackupPages() { return false; }

}  // namespace

// The standard service shows no page and answers false, which ShowPreferences passes on as not
// applied.
template <>
const PreferencesPageServices ServiceHook<PreferencesPageServices>::kStandard{.runBackupPages = NoBackupPages};

// The server opens at its web page, where its web settings are edited; a client, whose web settings
// are the server's to change, opens at the backup pages. The web and publication pages go from one
// to the other and on to the backup pages.
bool ShowPreferences(int16_t page) {
  const bool readOnly = !ProgramIsServer();
  // Page 13 is kept on the server too, while 0 or an unknown number becomes 12 on the server and
  // 13 on a client.
  if (page != kWebPreferencesPage && page != kPublicationPreferencesPage)
    page = page != kBackupPreferencesPage && ProgramIsServer() ? kWebPreferencesPage : kBackupPreferencesPage;
  for (;;) {
    if (page == kWebPreferencesPage) {
      const WebPageEnd end = RunWebPreferencesPage(readOnly);
      if (end == WebPageEnd::kCancelled || end == WebPageEnd::kApplied) return end == WebPageEnd::kApplied;
      page = end == WebPageEnd::kPublicationPage ? kPublicationPreferencesPage : kBackupPreferencesPage;
    } else if (page == kPublicationPreferencesPage) {
      const PublicationPageEnd end = RunPublicationPreferencesPage(readOnly);
      if (end == PublicationPageEnd::kCancelled || end == PublicationPageEnd::kApplied)
        return end == PublicationPageEnd::kApplied;
      page = end == PublicationPageEnd::kWebPage ? kWebPreferencesPage : kBackupPreferencesPage;
    } else {
      return Installed<PreferencesPageServices>().runBackupPages();
    }
  }
}

bool AfterDatabasePreferences() { return ShowPreferences(0); }

DialogContext* OpenPreferencesPageForm(const char* form, TbPort** savedPort, void (*beforeOpen)(DialogContext*)) {
  // A null result leaves *savedPort unset, so ClosePreferencesPageForm is only for a form that did
  // open.
  if (!gCurrentTaskUser || gCurrentTaskUser->fAbortRequested) return nullptr;
  DialogContext* context = NewDialogContext(true);
  if (!context) return nullptr;
  if (beforeOpen) beforeOpen(context);
  *savedPort = TbGetPort();
  DialogContext* c = OpenDialog(form, nullptr, kDialogModal, kDialogWindowType, false, context, false);
  // A form that fails to open leaves the context made above to be discarded here, since the caller
  // gets only null.
  if (!c) DiscardDialogContext(context);
  return c;
}

void ClosePreferencesPageForm(DialogContext* c, TbPort* savedPort) {
  CloseDialog(c, false);
  TbSetPort(savedPort);
}

void DisablePageObjects(DialogContext* c, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    EnableDialogObject(c, name, false);
    unsigned char pascal[64];
    // The buffer takes a length byte and at most 63 characters, so object names must stay within
    // that.
    CopyCStringToPascal(name, pascal);
    SetDialogObjectEnterable(c, pascal, false);
  }
}
