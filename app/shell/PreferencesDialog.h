// PreferencesDialog: the database settings dialog, opened at a page. The pages held are the web page
// (WebPreferencesPage), the publication page (PublicationPreferencesPage) and the backup pages, which
// the backup subsystem shows through the hook below: all editable on the server, on a client
// read-only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct DialogContext;
struct TbPort;

constexpr int16_t kWebPreferencesPage = 12;
constexpr int16_t kBackupPreferencesPage = 13;
constexpr int16_t kPublicationPreferencesPage = 14;

struct PreferencesPageServices {
  // The backup pages run in the calling process until they close; whether they were applied.
  bool (*runBackupPages)();
};
template <>
const PreferencesPageServices ServiceHook<PreferencesPageServices>::kStandard;

// Opens the dialog at the page (0: its first page, the web page on the server and the backup pages
// on a client); a page it does not hold opens its first page.
// Whether the user applied it; false without any page to show.
bool ShowPreferences(int16_t page);
// The entry action "preferences": the dialog at its first page.
bool AfterDatabasePreferences();

// What every page of the dialog does around its loop: the page's form opened as a modal dialog in
// the calling process (null when the process is ending or the form cannot be opened), the port in
// use kept in *savedPort; and the page closed with that port made current again.
// beforeOpen: what the new context needs before its form is built (an area's call-back), or null.
DialogContext* OpenPreferencesPageForm(const char* form, TbPort** savedPort, void (*beforeOpen)(DialogContext*) = nullptr);
void ClosePreferencesPageForm(DialogContext* c, TbPort* savedPort);
// The objects shown and never changed: disabled and not enterable.
void DisablePageObjects(DialogContext* c, std::initializer_list<const char*> names);
