/*
 * Makes the text record at first use and registers its reset.
 */
#include "toolbox/text/TextState.h"

#include "platform/state/ProgramState.h"
#include "toolbox/text/TextEditorWorld.h"
#include "toolbox/text/VFrameTextEdit.h"

namespace {

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("toolbox/text", ResetTextState);

}  // namespace

// Defined here, where VFrameTextEdit is complete, so unique_ptr can delete it.
TextState::TextState() = default;
TextState::~TextState() = default;

TextState& CurrentTextState() {
  static TextState state;
  return state;
}

void ResetTextState() { ReleaseTextEditorWorld(); }
