/*
 * Holds the one display record and undoes what a program changed in it; the reset registers itself
 * with the program's state during static initialisation.
 */
#include "platform/display/DisplayState.h"

#include "platform/display/DisplaySplash.h"
#include "platform/state/ProgramState.h"

namespace {

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("platform/display", ResetDisplayState);

}  // namespace

DisplayWindowState::~DisplayWindowState() {
  for (DisplayBuffer& b : buffers)
    if (b.surface) cairo_surface_destroy(b.surface);
}

DisplayState& CurrentDisplayState() {
  static DisplayState state;
  return state;
}

void ResetDisplayState() {
  DisplayState& state = CurrentDisplayState();
  const uint32_t nextDrop = state.input.nextDrop;
  state.input = DisplayInputState{};
  state.input.nextDrop = nextDrop;
  state.clipboard.headlessText.clear();
  state.clipboard.headlessItems.clear();
  state.sdlInput = DisplaySdlInputState{};
  // Closed by its own call, because overwriting the record would lose the pointer to the native
  // window still open.
  DisplayCloseSplash();
}
