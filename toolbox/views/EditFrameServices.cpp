#include "toolbox/views/EditFrameServices.h"

namespace {

VEditFrame* NoEditFrame(VFrame*, const VRect&) { return nullptr; }
VObject* NoInputFilter(int16_t) { return nullptr; }

EditFrameServices gEditFrames{NoEditFrame, NoInputFilter};

}  // namespace

void InstallEditFrameServices(const EditFrameServices& services) { gEditFrames = services; }

VEditFrame* NewEditFrame(VFrame* parent, const VRect& rect) { return gEditFrames.newEditFrame(parent, rect); }

VObject* NewInputFilter(int16_t kind) { return gEditFrames.newInputFilter(kind); }
