// OleToolsState: the object-container plug-in's live areas by the reference each was given, the next
// reference, the one menu command waiting for the next idle pass and its area, the call-back entry
// kept at initialisation, and the private folder (0700) where opened documents are copied with the
// inotify descriptor that watches their folders.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/oletools/OleToolsValue.h"
#include "toolbox/values/VEngine.h"

struct OleArea {
  int32_t reference = 0;
  int16_t table = 0, field = 0;  // the bound field; 0 when none could be bound
  std::string objectName, variableName;
  bool hasDocument = false;
  OleDocument document;
  bool selected = false;
  bool redraw = false;         // drawn again at the next question
  // A picture document's preview in the icon's square (0x00RRGGBB, rows from the top), made when the
  // document changes; empty for a document that is no picture.
  std::vector<uint32_t> preview;
  int32_t previewWidth = 0, previewHeight = 0;
  const void* previewOf = nullptr;  // the bytes the preview was made of
  size_t previewSize = 0;
  uint32_t lastClick = 0;      // tick of the last click, for the double click
  std::string openedPath;      // the copy handed to the desktop's program
  int watch = -1;              // the inotify watch of its folder
};

struct OleToolsState {
  std::map<int32_t, OleArea> areas;
  int32_t nextReference = 1;
  int16_t pendingCommand = 0;
  int32_t pendingArea = 0;
  EngineCallBackProc callBack = nullptr;
  std::string privateFolder;  // made on the first opening
  int inotify = -1;
  std::vector<pid_t> openers;  // the desktop's programs started, waited for at the idle passes
};

OleToolsState& CurrentOleToolsState();
// Closes the watches and removes the private folder.
void ResetOleToolsState();
