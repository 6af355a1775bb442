// WebPreferencesPage: the web page of the database settings dialog (the form "WebSettingsPage"): the
// web server's and the SOAP server's settings, read with LoadWebSettings and written back with
// SaveWebSettings when applied; the SOAP client's proxy is shown only. Editable on the server, whose
// web settings these are; a client shows them without letting them change.
#pragma once

#include <cstdint>

#include "services/web/WebSettings.h"

struct DialogContext;

// How the page was left: closed without change, applied, or left for the publication or the backup
// pages.
enum class WebPageEnd { kCancelled, kApplied, kPublicationPage, kBackupPages };

// Runs the page in the calling process until it closes.
WebPageEnd RunWebPreferencesPage(bool readOnly);

// What the page shows of the settings, and the settings it gives back (every setting the page does
// not show kept from `base`). The context time-out is a position of 1 to 50 (50: never).
void FillWebPreferencesPage(DialogContext* c, const WebSettings& s);
WebSettings ReadWebPreferencesPage(DialogContext* c, const WebSettings& base);
int32_t ContextTimeOutPosition(int32_t ticks);
int32_t ContextTimeOutTicks(int32_t position);

// The dialog open now, for the tests that drive it; null when none.
DialogContext* OpenWebPreferencesPage();
