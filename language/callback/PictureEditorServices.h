// PictureEditorServices: the stand-alone picture editor that selector 402 opens for a plug-in belongs
// to the design toolkit, which installs it on the client. Standard (the server, or a client without
// the toolkit): there is no editor and the selector answers -1.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct PictureEditorServices {
  // Edits the picture of the kind ('PICT' handle) under the title, modally: the picture saved (a new
  // handle, the caller's), null when the user declined to save, the picture given when the editor
  // could not run. False when there is no editor.
  bool (*editPicture)(TbHandle picture, uint32_t kind, const unsigned char* title, TbHandle* result);
};
template <>
const PictureEditorServices ServiceHook<PictureEditorServices>::kStandard;
