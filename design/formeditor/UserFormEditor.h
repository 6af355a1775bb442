// UserFormEditor: the form editor in its user mode, opened by a method on a user's variant of a
// table's form (kept in the user-forms file beside the structure). It runs as a modal dialog in the
// calling process: the process waits for its own events and hands those of the editor's windows to
// the layout window until the editor is closed; every other window's press is refused meanwhile.
// A changed variant is written back into the user-forms file, never into the form's design.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

class CUserFormEditorDlog {
 public:
  // The variant's bytes as read (the dialog's to dispose of) are what the editor opens on.
  CUserFormEditorDlog(int16_t variant, TbHandle bytes, int16_t formNumber, int16_t table, std::string title);
  ~CUserFormEditorDlog();
  CUserFormEditorDlog(const CUserFormEditorDlog&) = delete;
  CUserFormEditorDlog& operator=(const CUserFormEditorDlog&) = delete;
  // Runs the editor until it closes; false (the dialog's answer) also when it could not open.
  bool OpenEditor();

 private:
  int16_t fVariant;
  TbHandle fBytes;
  int16_t fFormNumber;
  int16_t fTable;
  std::string fTitle;
};

// The editor on the form's variant of that name (without a name the form's own variant, made when
// missing); returns when the editor is closed: 0 or one of the user-form answers.
int16_t OpenUserFormEditor(int16_t table, int16_t formNumber, const unsigned char* userForm,
                           const unsigned char* libraryPath);
