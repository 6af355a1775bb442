#include "toolbox/system/FormsServices.h"

namespace {

// Without the forms runtime: no frame is attached to a window, so a notice changes nothing.
void NoFrameToActivate(TbWindowPtr, const TbEventRecord*) {}

}  // namespace

template <>
const FormsServices ServiceHook<FormsServices>::kStandard = {.handleActivationNotice = NoFrameToActivate};
