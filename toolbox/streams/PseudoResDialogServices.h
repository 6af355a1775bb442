// PseudoResDialogServices: the dialogs the pseudo-resource files show: an alert with a message and
// the question that the user accepts or declines. The window framework installs its own at
// start-up.
#pragma once

#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

struct PseudoResDialogServices {
  // The messages are length-prefixed Mac Roman.
  void (*showAlert)(const unsigned char* message);
  // owner: the window the question is about, or null. True when the user accepts.
  bool (*showConfirmDialog)(TbWindowPtr owner, const unsigned char* message);
};

// Without the window framework: an alert's message on the standard error, a question declined.
template <>
const PseudoResDialogServices ServiceHook<PseudoResDialogServices>::kStandard;

inline void ShowPseudoResAlert(const unsigned char* message) {
  Installed<PseudoResDialogServices>().showAlert(message);
}
inline bool ConfirmPseudoResQuestion(TbWindowPtr owner, const unsigned char* message) {
  return Installed<PseudoResDialogServices>().showConfirmDialog(owner, message);
}
