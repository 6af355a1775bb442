// CQRBreakSpacingDialog: the dialog "NQR Break Properties" that sets what follows a break line of a
// list report: nothing, extra space (in points, or in percent of the line's height) or a page break.
#pragma once

#include <cstdint>

#include "toolbox/dialogs/VDialQ9.h"

// Spacing values of a break level: 0 nothing, 1 to 29999 points, -p percent, 30000 and up a page
// break (written as 32000).
constexpr int16_t kQRPageBreakSpacing = 32000;

class CQRBreakSpacingDialog : public VDialQ9 {
 public:
  explicit CQRBreakSpacingDialog(int16_t value);
  ~CQRBreakSpacingDialog() override;

  int16_t Result() const { return fResult; }
  // The value the form's choices stand for.
  int16_t ValueOfChoices();

  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;

 private:
  void Initialize();

  int16_t fResult;
  int16_t fInitial;
};

// The dialog while it runs, null otherwise.
CQRBreakSpacingDialog* RunningBreakSpacingDialog();
