/*
 * Holds the single graphics state record and registers its reset while the program's statics are
 * initialised.
 */
#include "toolbox/graphics/GraphicsState.h"

#include "platform/state/ProgramState.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VResBitmapCache.h"

namespace {

constinit GraphicsState gState{};

// The system's blending entries are looked up as the program starts, with the reset's registration.
[[maybe_unused]] const bool kResetRegistered =
    (FindSystemImageBlending(), RegisterStateReset("toolbox/graphics", ResetGraphicsState));

}  // namespace

// Defined here because destroying the look handlers and the size grip needs their complete types,
// included above.
GraphicsState::~GraphicsState() = default;

GraphicsState& CurrentGraphicsState() { return gState; }

void ResetGraphicsState() { gState.calls = GraphicsCallState{}; }

// These globals are other names for fields of gState; a write through either shows in both.
AlphaBlendProc& AlphaBlendEntry = gState.started.AlphaBlendEntry;
TransparentBltProc& TransparentBltEntry = gState.started.TransparentBltEntry;
AlphaBlendProc& PainterAlphaBlendEntry = gState.started.PainterAlphaBlendEntry;
TransparentBltProc& PainterTransparentBltEntry = gState.started.PainterTransparentBltEntry;
VResBitmapCache*& gResBitmapCache = gState.started.resBitmapCache;
