/*
 * Forwards requests for editors and input filters to the installed table. The standard table
 * answers null to both, so callers must cope with getting no object.
 */
#include "toolbox/views/EditFrameServices.h"

namespace {

VEditFrame* NoEditFrame(VFrame*, const VRect&) { return nullptr; }
VObject* NoInputFilter(int16_t) { return nullptr; }

}  // namespace

template <>
const EditFrameServices ServiceHook<EditFrameServices>::kStandard = {
    .newEditFrame = NoEditFrame,
    .newInputFilter = NoInputFilter,
};

VEditFrame* NewEditFrame(VFrame* parent, const VRect& rect) {
  return Installed<EditFrameServices>().newEditFrame(parent, rect);
}

VObject* NewInputFilter(int16_t kind) { return Installed<EditFrameServices>().newInputFilter(kind); }
