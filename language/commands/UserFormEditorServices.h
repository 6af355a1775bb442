// UserFormEditorServices: EDIT USER FORM runs the form editor in its user mode, which the form
// editor installs above the language. Without it (the server) no editor can open.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct UserFormEditorServices {
  // The editor on the form's variant of that name (the form's own variant for an empty name), with
  // the object library of the path when one is given; returns once the editor is closed. 0 or one
  // of the user-form answers.
  int16_t (*openUserFormEditor)(int16_t table, int16_t formNumber, const unsigned char* userForm,
                                const unsigned char* libraryPath);
};
template <>
const UserFormEditorServices ServiceHook<UserFormEditorServices>::kStandard;
