/*
 * Turns a break level's spacing number into radio buttons and two counts, and the choices back
 * into one number. The value given at construction fills the form once it is open, clicks keep the
 * buttons of a group exclusive, and accepting computes the result. Until then the result is the
 * opening value, so a dialog left without accepting changes nothing.
 */
#include "services/quickreport/CQRBreakSpacingDialog.h"

#include <algorithm>
#include <string>

#include "services/quickreport/QuickReportState.h"

namespace {

constexpr char kFormName[] = "NQR Break Properties";
constexpr int16_t kPageBreakFrom = 30000;

CQRBreakSpacingDialog*& Running() { return CurrentQuickReportState().spacingDialog; }

}  // namespace

CQRBreakSpacingDialog::CQRBreakSpacingDialog(int16_t value)
    : VDialQ9(nullptr, kFormName, true), fResult(value), fInitial(value) {
  SetTitle("Break");
}

CQRBreakSpacingDialog::~CQRBreakSpacingDialog() {
  // The entry is cleared only by the dialog it points to, so destroying one that never opened
  // leaves another's registration alone.
  if (Running() == this) Running() = nullptr;
}

bool CQRBreakSpacingDialog::AfterOpen() {
  Running() = this;
  Initialize();
  return true;
}

void CQRBreakSpacingDialog::Initialize() {
  const int16_t v = fInitial;
  // Either sign counts as space: 12 is 12 points and -150 is 150 percent.
  const bool space = v != 0 && v < kPageBreakFrom;
  SetVariableLong("rDoNothing", v == 0);
  SetVariableLong("rAddSpace", space);
  SetVariableLong("rPageBreak", v >= kPageBreakFrom);
  // Points is also the choice when there is no space, so that this group starts with one button
  // on.
  SetVariableLong("qExtraPoints", !space || v > 0);
  SetVariableLong("qPercent", space && v < 0);
  SetVariableLong("vExtraPoints", space && v > 0 ? v : 0);
  SetVariableLong("vPercent", space && v < 0 ? -v : 0);
}

// Each group of radio buttons keeps one on.
void CQRBreakSpacingDialog::ObjectClicked(const std::string& name, int16_t) {
  for (const char* group : {"rDoNothing", "rAddSpace", "rPageBreak"})
    if (name == group)
      for (const char* other : {"rDoNothing", "rAddSpace", "rPageBreak"}) SetVariableLong(other, name == other);
  for (const char* group : {"qExtraPoints", "qPercent"})
    if (name == group)
      for (const char* other : {"qExtraPoints", "qPercent"}) SetVariableLong(other, name == other);
}

int16_t CQRBreakSpacingDialog::ValueOfChoices() {
  if (GetVariableLong("rDoNothing") == 1) return 0;
  if (GetVariableLong("rPageBreak") == 1) return kQRPageBreakSpacing;
  // A count beyond the spacing's room would read as a page break or change sign: it is held inside.
  if (GetVariableLong("qExtraPoints") == 1) return int16_t(std::clamp<int32_t>(GetVariableLong("vExtraPoints"), 0, kPageBreakFrom - 1));
  // The limit keeps the negated count within 16 bits.
  return int16_t(-std::clamp<int32_t>(GetVariableLong("vPercent"), 0, 32767));
}

bool CQRBreakSpacingDialog::CanAccept(const std::string&, int16_t) {
  fResult = ValueOfChoices();
  return true;
}

CQRBreakSpacingDialog* RunningBreakSpacingDialog() { return Running(); }
