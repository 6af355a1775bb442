#include "forms/printing/PrintMarkerCommands.h"

#include <algorithm>

#include "forms/printing/VPrintingFormContext.h"
#include "forms/runtime/RunningForms.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/PrintMarkerNumbering.h"
#include "language/core/CommandDispatch.h"

namespace {

constexpr int16_t kLastPosition = 32000;

// The printed form whose method runs; runtime error 71 and OK 0 outside one.
VPrintingFormContext* PrintedForm(CommandCall& call) {
  auto* form = dynamic_cast<VPrintingFormContext*>(RunningForm());
  if (form) return form;
  RaiseCommandError(kErrorNoPrintedForm, call);
  SetOK(false);
  return nullptr;
}

int32_t IndexOfCode(const VPrintingFormContext& form, int32_t code) {
  return MarkerIndexOfCode(code, form.BreakMarkerCount(), form.HeaderMarkerCount());
}

// 708: marker code: the marker's position, -1 when the code names no marker of the form.
void CmdGetPrintMarker(CommandCall& call) {
  SetResultLong(call, -1);
  VPrintingFormContext* form = PrintedForm(call);
  if (!form) return;
  const int32_t index = IndexOfCode(*form, GetParamLong(call, 1));
  SetOK(index >= 0);
  if (index >= 0) SetResultLong(call, form->MarkerPosition(index));
}

// 709: marker code; position {; *}: the position is kept between the markers above and below; with
// the star the markers below and the objects under the marker move by as much, the last marker
// staying within 32000.
void CmdSetPrintMarker(CommandCall& call) {
  VPrintingFormContext* form = PrintedForm(call);
  if (!form) return;
  const int32_t a = form->BreakMarkerCount(), b = form->HeaderMarkerCount();
  const int32_t index = IndexOfCode(*form, GetParamLong(call, 1));
  SetOK(index >= 0);
  if (index < 0) return;
  const bool following = IsStarParameter(call, 3);
  const int32_t above = MarkerCodeOfIndex(index, a, b), below = NextMarkerIndex(index, a, b);
  const int32_t low = above >= 0 ? form->MarkerPosition(above) : 0;
  int32_t high = below >= 0 ? form->MarkerPosition(below) : kLastPosition;
  if (following) {
    int32_t last = index;
    for (int32_t i = below; i >= 0; i = NextMarkerIndex(i, a, b)) last = i;
    high = std::min<int32_t>(kLastPosition, kLastPosition - (form->MarkerPosition(last) - form->MarkerPosition(index)));
  }
  const int32_t position = std::clamp<int32_t>(GetParamLong(call, 2), low, std::max(low, high));
  form->MoveMarker(index, int16_t(position), following);
}

}  // namespace

void RegisterPrintMarkerCommands() {
  RegisterCommandRoutine(kCmdGetPrintMarker, CmdGetPrintMarker);
  RegisterCommandRoutine(kCmdSetPrintMarker, CmdSetPrintMarker);
}
