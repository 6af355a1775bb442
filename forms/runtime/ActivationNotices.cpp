/*
 * Gives the forms services one handler, which passes an activation notice on to the frame attached
 * to its window.
 */
#include "forms/runtime/ActivationNotices.h"

#include "toolbox/system/ProcessEvents.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/system/WindowTable.h"

namespace {

void ActivateAttachedFrame(TbWindowPtr window, const TbEventRecord* event) {
  if (!event || event->what != kEventActivationNotice) return;
  // A window whose object is no VFrame is passed over.
  if (VFrame* frame = dynamic_cast<VFrame*>(GetWindowObject(window))) frame->ActivateAll(event->modifiers & 1);
}

}  // namespace

const FormsServices& ActivationNoticeServices() {
  static const FormsServices services{.handleActivationNotice = ActivateAttachedFrame};
  return services;
}
