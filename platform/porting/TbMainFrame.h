// TbMainFrame: the layer's main-frame record: the program's frame window, the window inside it that
// holds the layer's windows, and the module instance of the program. Layer option 158 names the
// record by a 32-bit id from the layer's table of frame records, never by its address.
#pragma once

#include <cstdint>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostLibraries.h"

struct TbMainFrameRecord {
  HWND frameWindow;
  HWND clientWindow;
  HMODULE instance;
};

constexpr int16_t kTbMainFrameOption = 158;

// Makes the record (kept by the caller while the frame lives) the main frame: it gets a new id, which
// option 158 then holds. Null takes the main frame away (option 158 becomes 0).
void TbSetMainFrame(TbMainFrameRecord* record);
// The record that an id names; null for 0 or the id of a frame that is gone.
TbMainFrameRecord* TbMainFrameFromId(int32_t id);
