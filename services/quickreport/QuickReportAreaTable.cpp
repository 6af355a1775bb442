/*
 * Answers the area table number held in the shared plug-in window state.
 */
#include "services/quickreport/QuickReportAreaTable.h"

#include "language/callback/PluginWindows.h"

int16_t CalledAreaTable() { return ThePluginWindows().areaTable; }
