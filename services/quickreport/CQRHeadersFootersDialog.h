// CQR_DialHeadersFooters: the dialog "NQR Headers Footers" that edits a report's page header and
// footer at once: the part shown is switched between the two, each with its height (in the unit
// chosen), its three texts (left, centre, right, into which the codes of the page number, the time
// and the date are inserted), its font and its picture with the picture's placement; the frame flag
// is shared. A drawing of the page shows both parts. Only an accepted dialog writes into the report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/quickreport/CQR_Document.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/graphics/VPicture.h"

class CQR_DialHeadersFooters : public VDialQ9 {
 public:
  explicit CQR_DialHeadersFooters(CQR_Document& report);
  ~CQR_DialHeadersFooters() override;

  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;

  // Points shown in the unit, and a value of the unit in whole points.
  static double ToUnit(int32_t points, int32_t unit);
  static int32_t FromUnit(double value, int32_t unit);
  bool EditingHeader() const { return fEditingHeader != 0; }
  // The drawing of the page last shown, null when the report's output is not the printer.
  const VPicture* Preview() const { return fPreview.get(); }

 private:
  struct Part {
    int32_t height = 0;
    std::string texts[3];
    CQR_FontInfo font;
    std::unique_ptr<VPicture> picture;
    int32_t mode = 1;  // the picture's placement: 0 left, 1 centred, 2 right
  };
  Part& Shown() { return fParts[fEditingHeader ? 0 : 1]; }
  bool Prepare();
  void LoadFromReport();
  void WriteToReport();
  void ShowPart();
  void ReadPart();
  void ShowHeight();
  double TypedHeight();
  void InsertCode(int32_t code, const char* variable);
  void DrawPreview();

  CQR_Document& fReport;
  Part fParts[2];  // header, footer
  uint8_t fUnit = 0;
  uint8_t fEditingHeader = 1;
  uint8_t fWithFrame = 0;
  std::unique_ptr<VPicture> fPreview;
};

// The dialog while it runs, null otherwise.
CQR_DialHeadersFooters* RunningHeadersFootersDialog();
// Runs the dialog on the report; true when it was accepted.
bool RunHeadersFootersDialog(CQR_Document& report);
