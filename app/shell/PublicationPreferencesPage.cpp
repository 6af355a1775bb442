/*
 * Runs the publication page of the preferences as a modal dialog and tells the caller how it was
 * left. RunPublicationPreferencesPage opens the form, fills it and passes the object of each
 * dialog step to Answer, which reacts to it and says whether the page is done. While the loop
 * runs, the shell's state holds the open dialog, and OpenPublicationPreferencesPage gives it to
 * callers elsewhere.
 */
#include "app/shell/PublicationPreferencesPage.h"

#include <string>

#include "app/shell/AppShellState.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/PublicationSettings.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

constexpr char kPageForm[] = "PublicationPage";
constexpr char kOptionObject[] = "PubInfOpt";
constexpr char kNameObject[] = "PubName";

DialogContext*& OpenPage() { return CurrentAppShellState().openPublicationPage; }

// One step's object: what the page does with it; done once the page is left.
bool Answer(DialogContext* c, const std::string& name, bool readOnly, PublicationPageEnd* end) {
  if (name == kOptionObject && !readOnly) EnablePublicationNameObjects(c, kOptionObject, kNameObject);
  if (name == "b_PageWeb") *end = PublicationPageEnd::kWebPage;
  else if (name == "b_PageBackup") *end = PublicationPageEnd::kBackupPages;
  else if (name == "Apply") {
    // Apply leaves the page in either case, but only an answer of 0 reports kApplied; otherwise
    // end keeps the kCancelled it started with.
    if (!readOnly && SaveServerNames(c, kOptionObject, kNameObject) == 0) *end = PublicationPageEnd::kApplied;
  } else return false;
  return true;
}

}  // namespace

DialogContext* OpenPublicationPreferencesPage() { return OpenPage(); }

PublicationPageEnd RunPublicationPreferencesPage(bool readOnly) {
  TbPort* savedPort = nullptr;
  DialogContext* c = OpenPreferencesPageForm(kPageForm, &savedPort);
  if (!c) return PublicationPageEnd::kCancelled;
  PublicationPageEnd end = PublicationPageEnd::kCancelled;
  if (!c->closed) {
    RetainDialog(c);
    FillServerNameObjects(c, kOptionObject, kNameObject);
    // The buttons to the other pages are not in this list, so a read-only page can still be left
    // through them.
    if (readOnly) DisablePageObjects(c, {kOptionObject, kNameObject, "vServerName", "Apply"});
    ReleaseDialog(c);
    OpenPage() = c;
    unsigned char object[32];
    bool cancelled = false;
    bool done = false;
    while (!done && !RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested) {
      RetainDialog(c);
      done = Answer(c, std::string(reinterpret_cast<const char*>(object + 1), object[0]), readOnly, &end);
      ReleaseDialog(c);
    }
    // Cleared before the form is closed, so that no caller is handed a dialog that is going away.
    OpenPage() = nullptr;
  }
  ClosePreferencesPageForm(c, savedPort);
  return end;
}
