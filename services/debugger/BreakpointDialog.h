// BreakpointDialog: the window of ABreakManager::EditBreakpoint, run modally in the calling process:
// the breakpoint's location, its condition and skip count typed in, the disabled box, and the pair
// temporary / kept with the database. OK applies them (the skip count held to 0..1000), Cancel
// leaves the breakpoint as it was.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/dialogs/AWindowDesc.h"

class ABreakDesc;
class ATextEditView;

constexpr int16_t kMostSkipCount = 1000;

enum : int32_t {
  kBreakDialogOK = 1,
  kBreakDialogCancel = 2,
  kBreakDialogDisabled = 3,
  kBreakDialogTemporary = 4,
  kBreakDialogPersistent = 5,
};

class ABreakpointDialog : public AWindowDesc {
 public:
  ABreakpointDialog(ABreakDesc* breakpoint, bool isNew) : fBreak(breakpoint), fNew(isNew) {}
  void CreateViews();
  bool DoCommand(int32_t command, intptr_t value, intptr_t) override;
  bool Accepted() const { return fAccepted; }
  // The middle of an item, for the tests that click it: the edit fields are 10 and 11.
  TbPoint ItemPoint(int32_t command) const;
  ATextEditView* ConditionField() const { return fCondition; }
  ATextEditView* SkipField() const { return fSkip; }

 private:
  void Apply();

  ABreakDesc* fBreak;
  bool fNew;
  bool fAccepted = false;
  ATextEditView* fCondition = nullptr;
  ATextEditView* fSkip = nullptr;
  int16_t fItems[6] = {};  // by command
};

// The dialog open now (for the tests that drive it), null when none.
ABreakpointDialog* OpenBreakpointDialog();
