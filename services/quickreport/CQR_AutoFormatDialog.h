// CQR_AutoFormatDialog: the dialog "NQR_Formatting" that gives a quick report a ready-made
// presentation. It hands the form the reference of the area being edited ("nqr_area"), which the
// language's quick-report commands take; each of its style buttons sets the fonts of the report's
// titles, detail and break lines in one go.
#pragma once

#include <string>

#include "toolbox/dialogs/VDialQ9.h"

class CQR_BuilderPlugin;

class CQR_AutoFormatDialog : public VDialQ9 {
 public:
  explicit CQR_AutoFormatDialog(CQR_BuilderPlugin* area);
  ~CQR_AutoFormatDialog() override;

  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;

  // The style of the button's name given to every column of the report; false for another name.
  static bool ApplyStyle(CQR_BuilderPlugin& area, const std::string& name);

 private:
  CQR_BuilderPlugin* fArea;
};

// The dialog while it runs, null otherwise.
CQR_AutoFormatDialog* RunningAutoFormatDialog();
// Runs the dialog on the area; true when it was accepted.
bool RunAutoFormat(CQR_BuilderPlugin* area);
