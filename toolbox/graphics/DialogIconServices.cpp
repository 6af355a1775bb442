#include "toolbox/graphics/DialogIconServices.h"

namespace {

TbHandle NoIcon(int16_t) { return nullptr; }

DialogIconServices gServices{NoIcon};

}  // namespace

void InstallDialogIconServices(const DialogIconServices& services) { gServices = services; }

TbHandle LoadDialogIcon(int16_t number) { return gServices.loadIcon(number); }
