// DialogModalLoop: a dialog runs as a loop in its caller, one RunDialogStep at a time. A step takes events
// until an object ends it (its variable's name is answered), the dialog is accepted or cancelled, or its
// window is resized ("+++"); each event is first offered to the other open dialogs, then dispatched to
// this dialog's form inside its variable scope. Also the numbered form events code sends a running dialog.
#pragma once

#include <cstdint>

#include "toolbox/dialogs/DialogContexts.h"

// The last object's name of an accept or cancel made from code, and of a resized window.
inline constexpr unsigned char kDialogEndedByCode[] = "\x01+";
inline constexpr unsigned char kDialogResized[] = "\x03+++";

// Answers whether the dialog is closing; objectName receives the name of the variable of the object that
// ended the step (31 characters at most), cancelled the form's cancelled byte.
bool RunDialogStep(DialogContext* context, unsigned char* objectName, bool* cancelled,
                   DialogStepCallback callback = nullptr);
// Gives one event to the dialog's form inside its context: true when the event was the dialog's; done is
// set when the event ended the step.
bool DispatchDialogEvent(DialogContext* context, TbEventRecord* event, unsigned char* objectName, bool* done,
                         DialogStepCallback callback);
// An update of a window drawn by the window's own handler (a window whose dialog cannot take it now).
void UpdateWindowByItsHandler(TbWindowPtr window);
// The fields of the last event a step took.
struct DialogLastEvent {
  uint32_t message = 0;
  uint32_t when = 0;
  TbPoint where{};
  uint16_t modifiers = 0;
};
const DialogLastEvent& LastDialogEvent();

// Accepting (cancel false) or cancelling from code: the form closes with the end kind set and "+".
void EndDialogFromCode(DialogContext* context, bool cancel);
void AcceptDialogLater(DialogContext* context);
bool ValidateDialogEntry(DialogContext* context, unsigned char* objectName);
void SendDialogMenuCommand(DialogContext* context, int16_t menu, int16_t item);
void ActivateDialog(DialogContext* context, bool activate);
// Fits the form to its window; a closed dialog only keeps the value.
void RefreshDialog(DialogContext* context, int32_t value);
void UpdateDialogMenuBar(DialogContext* context);
void FocusDialogObject(DialogContext* context, const unsigned char* objectName);
void GotoDialogPage(DialogContext* context, int16_t page);
int16_t GetDialogPage(DialogContext* context);
void SetDialogTimer(DialogContext* context, int32_t period, uint32_t startTicks);
