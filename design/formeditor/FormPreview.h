// FormPreview: how the layout editor's window shows the form as the forms runtime draws it. The
// runtime installs it; without the runtime the editor draws each object's frame and name itself.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

struct FormPreviewServices {
  // Shows the stored form (its bytes) of the table in the window, from its top-left corner: an id for
  // the two calls below, or null when the form cannot be shown so.
  void* (*showForm)(TbWindowPtr window, const uint8_t* data, int32_t size, int16_t table);
  // Draws the shown form now.
  void (*drawForm)(void* shown);
  // Moves the shown form's top-left corner to that point of the window (the view's inset).
  void (*placeForm)(void* shown, int16_t left, int16_t top);
  void (*closeForm)(void* shown);
};
template <>
const FormPreviewServices ServiceHook<FormPreviewServices>::kStandard;
