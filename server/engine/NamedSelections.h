// NamedSelections: saved selections kept under a name, per process or, for names that begin with
// the interprocess prefix, shared by every process (both lists newest first). A copy duplicates the
// selection; a cut moves it (a paged selection's file changes its name) and is used up by its
// first use. Internal ones are named "zzsel" and a running number.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/records/SetNames.h"

// The 104-byte record of a named selection, in memory (the lists hold the records).
struct NamedSelection {
  unsigned char name[81] = {};
  int16_t table = 0;
  int32_t count = 0;
  int32_t position = 0;
  uint8_t paged = 0;
  uint8_t bitmap = 0;
  uint8_t cut = 0;
  TbHandle data = nullptr;
};

NamedSelection* FindNamedSelection(const unsigned char* name, bool* interprocess);
int16_t CopyNamedSelection(const unsigned char* name, int16_t table);
int16_t CutNamedSelection(const unsigned char* name, int16_t table);
// The table of the selection used, -1 when there is none of that name.
int16_t UseNamedSelection(const unsigned char* name);
int16_t ClearNamedSelection(const unsigned char* name);
// The calling process's named selections, then the interprocess ones, newest first in each.
std::vector<const NamedSelection*> ReachableNamedSelections();
void ClearProcessNamedSelections();
void ReleaseInterprocessNamedSelections();
