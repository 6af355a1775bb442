// DialogPositions: where a movable dialog's window was last left, kept in the preferences resource file
// as an 'x001' resource named after the dialog's form (top, left, bottom, right). Modal dialogs are
// always centred and never saved. The preferences file belongs to the application shell, reached
// through DialogPreferenceServices.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/values/ServiceHook.h"

struct DialogPreferenceServices {
  // Opens the preferences resource file for reading and writing: its reference number, -1 when none.
  int16_t (*openPreferences)();
  // Writes its changes and closes it.
  void (*closePreferences)(int16_t refNum);
};
// Without the shell's preferences file no position is kept and every dialog is centred.
template <>
const DialogPreferenceServices ServiceHook<DialogPreferenceServices>::kStandard;

constexpr TbTypeCode kDialogPositionType = TbFourCC("x001");

// The rectangle saved under the form's name; false when none is.
bool FindSavedDialogPosition(const unsigned char* formName, TbRect* rect);
void SaveDialogWindowPosition(DialogContext* context, const TbRect& rect);
// Writes the changed resources of the preferences file now, even while another user of the file keeps
// it open (its closing would write them only at the last closing).
void UpdatePreferencesFile();
// The dialog window's port rectangle in global coordinates, saved and given back (when bounds is set).
void SaveDialogWindowBounds(DialogContext* context, TbRect* bounds);
