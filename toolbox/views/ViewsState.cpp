/*
 * Defines the views' one state record, binds the cursor and tip globals to it and registers its
 * reset.
 */
#include "toolbox/views/ViewsState.h"

#include "platform/state/ProgramState.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/views/VCursor.h"
#include "toolbox/views/VTip.h"

namespace {

constinit ViewsState gState{};

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("toolbox/views", ResetViewsState);

}  // namespace

// Defined here, where VIcon is complete, as deleting the mark icons requires.
ViewsState::~ViewsState() = default;

ViewsState& CurrentViewsState() { return gState; }

VCursor*& gVCursor = gState.cursor;
VTip*& gVTip = gState.tip;

void ResetViewsState() {
  DisposeHelpTip();
  CurrentViewsState().paletteMenus = PaletteMenuState{};
}
