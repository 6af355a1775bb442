// WebPreferencesPage: the web page of the database settings dialog (the form "WebSettingsPage"): the
// web server's and the SOAP server's settings, read with LoadWebSettings and written back with
// SaveWebSettings when applied; the SOAP client's proxy is shown only. Editable on the server, whose
// web settings these are; a client shows them without letting them change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "services/web/WebSettings.h"

struct DialogContext;

// How the page was left: closed without change, applied, or left for the publication or the backup
// pages.
enum class WebPageEnd { kCancelled, kApplied, kPublicationPage, kBackupPages };

// Runs the page in the calling process until it closes.
WebPageEnd RunWebPreferencesPage(bool readOnly);

// What the page shows of the settings, and the settings it gives back (every setting the page does
// not show kept from `base`). The context time-out is a position of 1 to 50 (50: never). The
// addresses the page offers are kept for the reading back.
void FillWebPreferencesPage(DialogContext* c, const WebSettings& s, std::vector<uint32_t>* addresses);
WebSettings ReadWebPreferencesPage(DialogContext* c, const WebSettings& base, const std::vector<uint32_t>& addresses);

// The address pop-up "ipaddrlist": "any address" first, then the machine's addresses, kept in
// `addresses`, unless there are more than `capacity` (then none); the current address chosen, else
// the first choice. The address chosen, 0 for the first choice.
void LoadAddressList(DialogContext* c, uint32_t current, std::vector<uint32_t>* addresses, size_t capacity);
uint32_t GetChosenAddress(DialogContext* c, const std::vector<uint32_t>& addresses);
int32_t ContextTimeOutPosition(int32_t ticks);
int32_t ContextTimeOutTicks(int32_t position);

// The dialog open now, for the tests that drive it; null when none.
DialogContext* OpenWebPreferencesPage();
