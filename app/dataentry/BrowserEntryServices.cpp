/*
 * Supplies the standard service table for a process without a browser: its three functions answer
 * false whatever entry or list they get.
 */
#include "app/dataentry/BrowserEntryServices.h"

namespace {

bool NoBrowser() { return false; }
bool NoBrowserEntry(RecordEntryContext&) { return false; }
bool NoBrowserList(saisierec_list&) { return false; }

}  // namespace

template <>
const BrowserEntryServices ServiceHook<BrowserEntryServices>::kStandard{
    .servesBrowser = NoBrowser,
    .enterInBrowser = NoBrowserEntry,
    .listInBrowser = NoBrowserList,
};
