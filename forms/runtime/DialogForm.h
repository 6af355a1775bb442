// DialogForm: the entry form context a dialog runs its form in (saisierec, the name the dialog code
// knows it by) and the table that installs it for the dialogs. It is its own entry context: object
// and form methods run for every event the record enables, a click on an object bound to a variable
// ends the dialog's step with that variable's name, and the accept and cancel actions close it.
// Its objects' variables are the dialog's own table, which its methods also see as their process
// variables while the form handles an event. The form and its method come from the resource file
// that holds the dialog ('FOQ9' and 'CCQ9' of one number), not from the structure.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "forms/runtime/FormEntry.h"
#include "forms/runtime/VFormContext.h"
#include "language/core/VQ9Variables.h"
#include "toolbox/dialogs/DialogFormServices.h"

class VFormWindow;

// A dialog's variable table: the language's, with the flags word the dialog code keeps per variable.
class DialogVariableTable : public VQ9Variables {
 public:
  // The flags of the name (compared without regard to case), 0 when none were set.
  uint16_t Flags(const unsigned char* name) const;
  uint16_t& FlagsOf(const unsigned char* name);
  // Every variable shown as it is: the form was just loaded with all of them.
  void ClearChanges();

 private:
  static std::string Key(const unsigned char* name);
  std::map<std::string, uint16_t> fFlags;
};

class saisierec : public VFormContext, public FormEntryCells {
 public:
  explicit saisierec(DialogContext* owner);
  ~saisierec() override;

  FormEntry* GetEntryContext() override { return this; }
  void* GetEntryHelper() override { return fFields.dialog; }
  VQ9Variables* GetObjectVariables(uint8_t scope) const override;

  // FormEntry.
  int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t mode) override;
  bool InEntry() const override { return true; }
  void RequestEnd(int16_t mode) override;

  DialogFormFields& Fields() { return fFields; }
  // A dialog's timer is the modal loop's, which sleeps by it.
  void SetFormTimer(int32_t ticks) override;
  // Reads the form and its method from the resource chain; 0, or the error.
  int16_t Load(int16_t formId, int16_t methodId, int16_t* resourceFile);
  void AttachWindow(TbWindowPtr window);
  // An event of the dialog's window or one of the numbered form events; whether it was the form's.
  bool HandleEvent(TbEventRecord& event);
  bool FocusByName(const unsigned char* name);
  void SetObjectsEnterable(const unsigned char* name, bool enterable);
  void SetObjectsTitle(const unsigned char* name, bool byName, const unsigned char* title);
  void ChangeObjects(const unsigned char* name, DialogObjectRequest& request);
  TbHandle CurrentText();
  void SelectCurrentText(int32_t start, int32_t end);
  bool CurrentSelection(int32_t* start, int32_t* end);
  bool ReplaceCurrentSelection(const unsigned char* text);
  // The edit menu on the text being edited: what it may do (kDialogEdit bits) and an item done.
  int32_t CurrentEditState();
  bool CurrentEditCommand(int16_t item);
  void CurrentObjectName(unsigned char* name);
  void DisablePage(int16_t page, bool disabled);
  // The dialog notes the source of a drag started from one of its objects, for its plug-ins to ask.
  void NoteDragSource(const VFormObject& source, int32_t element) override;

 private:
  bool HandleFormEvent(TbEventRecord& event);
  bool PressKeyButton(uint8_t character);
  void MakeObjectVariables();
  void ShowChanges();
  void Accept();
  void EndEntry();
  void GrowWindow(TbPoint where);
  void GotoPendingPage();
  void Redraw();
  DialogVariableTable* Table() const;

  DialogFormFields fFields;
  DialogContext* fOwner;
  std::unique_ptr<VFormWindow> fFormWindow;
  bool fAcceptPending = false;
};

// The table InstallFormsRuntimeHooks puts in force for the dialogs.
const DialogFormServices& DialogFormTable();
