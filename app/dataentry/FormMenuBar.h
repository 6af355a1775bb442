// FormMenuBar: the menu bar a form's entry shows after the process's own while the entry's window is
// in front (the number its entry in the table's form list gives, active or not), taken away when
// the window goes behind or the entry ends. Dialogs and the server program show none.
#pragma once

#include <cstdint>

class VFormContext;

class FormMenuBar {
 public:
  FormMenuBar() = default;
  FormMenuBar(const FormMenuBar&) = delete;
  FormMenuBar& operator=(const FormMenuBar&) = delete;
  ~FormMenuBar() { Leave(); }

  void Enter(const VFormContext& context, bool dialog);
  void Leave();
  bool Shown() const { return fShown; }

 private:
  int16_t fBar = 0;
  bool fShown = false;
};
