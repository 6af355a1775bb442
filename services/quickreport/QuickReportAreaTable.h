// QuickReportAreaTable: the table of the form whose plug-in area the host is calling now, read apart
// from the area views (the host's event names and the panel's cannot meet in one file).
#pragma once

#include <cstdint>

// The table of the form of the area being called; 0 outside an area's call.
int16_t CalledAreaTable();
