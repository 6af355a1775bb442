// UndoLayout: the history of one form's editing steps, kept by its layout editor. A step holds the
// form as it stood before the step (its pages with their objects and selection, its header, the
// current page); undoing puts that back and keeps the form as it was undone from for the redo, and
// the other way round. The history lasts as long as the editor; a new step empties the redo list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/StoredFormContainer.h"

struct FormSnapshot {
  FormPages pages;
  FormHeader header;
  int16_t currentPage = 0;
  std::vector<uint8_t> formEntry;  // the form's entry in its table's form list, empty without one
};

// The pages copied with their objects, each copy selected as its original is.
FormPages CopyPages(const FormPages& pages);

class UndoLayout {
 public:
  struct Step {
    std::string label;  // what the step did: the name of the property changed
    FormSnapshot form;
  };
  void BeginStep(const std::string& label, FormSnapshot form);
  // The step just begun taken back (it changed nothing).
  void DropLastStep();
  bool CanUndo() const { return !fUndo.empty(); }
  bool CanRedo() const { return !fRedo.empty(); }
  std::string UndoLabel() const;  // empty with no step
  std::string RedoLabel() const;
  // The top step of one list taken off with the form it gives back; `now` (the form as it stands)
  // goes on the other list under the same label. False with nothing to take.
  bool TakeUndo(FormSnapshot now, FormSnapshot* back);
  bool TakeRedo(FormSnapshot now, FormSnapshot* back);
  void Clear();

 private:
  std::vector<std::unique_ptr<Step>> fUndo, fRedo;
};
