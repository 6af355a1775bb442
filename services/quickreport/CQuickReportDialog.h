// CQuickReportDialog: the quick-report editor, a dialog on the form "NQR_Dialog" whose area
// "nqr_area" shows the report being edited (the table's fields beside the report's grid). Its buttons
// send the editor's commands to the area; the entry above the grid edits the selected cell's text
// (a column's formula, title or display format, a break line's text). The opener keeps the report as
// the table's last one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/VDialQ9.h"

class CQR_BuilderPlugin;
class CQR_Document;
class CQuickReportDialog;
struct AreaCallData;

// While it lives, the code the quick report runs for a report its editor dialog shows (formulas,
// methods, the sort, file dialogs, documents read and written) runs as if the process ran no
// dialog: the process's own variables, not the dialog's; the dialog's state is back when it goes.
// A report no editor dialog shows leaves everything as it is.
class CEnvironmentRestorer {
 public:
  explicit CEnvironmentRestorer(const CQR_BuilderPlugin* area);
  explicit CEnvironmentRestorer(const CQR_Document& report);
  ~CEnvironmentRestorer();
  CEnvironmentRestorer(const CEnvironmentRestorer&) = delete;
  CEnvironmentRestorer& operator=(const CEnvironmentRestorer&) = delete;

 private:
  void Save(const CQuickReportDialog* dialog);
  DialogContext* fDialog = nullptr;
  DialogScopeSave fSaved;
};

class CQuickReportDialog : public VDialQ9 {
 public:
  // The report starts from the document in the handle (the caller keeps it), or empty without one.
  CQuickReportDialog(int16_t table, TbHandle report, uint8_t hier, uint8_t wizard, uint8_t recherche, uint8_t ud);
  ~CQuickReportDialog() override;

  // The report as it stood when the dialog closed, the caller owning it from then on; null when the
  // area was gone.
  TbHandle TakeResult();
  // Called once the dialog's loop ended, accepted or not: the area's report goes into the result.
  void OnClosed();

  CQR_BuilderPlugin* Area() const;
  int16_t Table() const { return fTable; }
  // The area's panel, made by the package when the form opens the area, takes the starting report.
  void AdoptArea(CQR_BuilderPlugin* area);
  // The area is closing: its report is kept as the result.
  void AreaClosing() { OnClosed(); }
  // A button of the form as a click reaches it; true when it was one of the editor's.
  bool PressButton(const std::string& name);
  // The command a button sends (0 for none).
  static int32_t CommandOfButton(const std::string& name);
  // The area's surface redrawn and the entry given the selected cell's text.
  void Refresh();
  // The form gives its area the focus (the keys of a cell typed in place).
  void FocusArea();

  bool BeforeOpen() override;
  bool BindAreas() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;

 private:
  static void AreaCallback(VPlugIn** slot, AreaCallData* data, int32_t token, TbEventRecord* event);
  bool HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) override;
  // A command of the editor's, from a toolbar or a button; false when refused.
  bool RunCommand(int32_t command);

  int32_t fArea = 0;  // the area's reference
  int16_t fTable;
  std::vector<uint8_t> fStart;  // the report the area starts from
  TbHandle fResult = nullptr;
  uint8_t fHier, fWizard, fRecherche, fUd;
};

// The one entry that opens the editor on a table: true when the dialog ran (refused, when given,
// tells whether the table was refused or the user cancelled). Without startEmpty the editor starts
// from the table's last report and its result replaces it. The server program opens it only with
// startEmpty.
bool OpenQuickReportEditor(int16_t table, bool startEmpty, bool* refused, uint8_t hier, uint8_t wizard,
                           uint8_t recherche, uint8_t ud);
// The editor while it runs, null otherwise.
CQuickReportDialog* RunningQuickReportEditor();
