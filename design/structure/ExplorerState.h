// ExplorerState: the explorer's state in one record: the item model of the open structure, the
// explorer window while it is open, and what it keeps between openings (its page, the pages'
// remembered selections). One accessor, one reset for the fixtures.
#pragma once

#include <cstdint>

class GroupMgr;
class ExplorerWindow;

struct ExplorerState {
  GroupMgr* groupMgr = nullptr;  // owned; ReleaseGroupMgr deletes it
  ExplorerWindow* window = nullptr;
  int16_t page = 0;  // the page the next opening is asked for, 0 the user's own
  int16_t listRefreshes = 0;
};

ExplorerState& CurrentExplorerState();
// Releases the model and forgets the window (the fixtures close the window first).
void ResetExplorerState();
