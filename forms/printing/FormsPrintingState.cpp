/*
 * Makes, resets and hands out the one print state: a reset moves a new default state over it, so
 * the print options are made again from the default printer when next asked for.
 */
#include "forms/printing/FormsPrintingState.h"

#include "forms/printing/LabelModel.h"
#include "platform/porting/TbPrintOptions.h"
#include "platform/state/ProgramState.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPrintSession.h"

// Defined here because destroying what the header's unique_ptr members hold needs the complete
// types.
FormsPrintingState::FormsPrintingState() = default;
FormsPrintingState::~FormsPrintingState() = default;
FormsPrintingState::FormsPrintingState(FormsPrintingState&&) noexcept = default;
FormsPrintingState& FormsPrintingState::operator=(FormsPrintingState&&) noexcept = default;

void ResetFormsPrintingState() { CurrentFormsPrintingState() = FormsPrintingState{}; }

namespace {
const bool kResetRegistered = RegisterStateReset("forms/printing", ResetFormsPrintingState);
}  // namespace

TbPrintRecord& ProgramPrintRecord() {
  FormsPrintingState& s = CurrentFormsPrintingState();
  if (!s.printRecord) s.printRecord = std::make_unique<TbPrintRecord>(TbDefaultPrintRecord());
  return *s.printRecord;
}
