// QuickReportState: the quick report's live areas, each under the reference the language names it
// by, and the next reference to give.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CQR_BuilderPlugin;

struct QuickReportState {
  std::map<int32_t, CQR_BuilderPlugin*> areas;
  int32_t nextReference = 1;
  // The method the areas call for their events when their own name is empty.
  std::string defaultCallbackName;
};

QuickReportState& CurrentQuickReportState();
// Deletes every area left (test fixtures, a database closed).
void ResetQuickReportState();
