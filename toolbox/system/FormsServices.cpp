#include "toolbox/system/FormsServices.h"

namespace {

// Without the forms runtime: no frame is attached to a window, so a notice changes nothing.
void NoFrameToActivate(TbWindowPtr, const TbEventRecord*) {}

FormsServices gServices{NoFrameToActivate};

}  // namespace

void InstallFormsServices(const FormsServices& services) { gServices = services; }

const FormsServices& InstalledFormsServices() { return gServices; }
