#include "forms/runtime/ActivationNotices.h"

#include "toolbox/views/VFrame.h"
#include "toolbox/system/WindowTable.h"

void HandleActivationNotice(TbWindowPtr window, const TbEventRecord* event) {
  if (!event || event->what != kActivationNotice) return;
  if (VFrame* frame = dynamic_cast<VFrame*>(GetWindowObject(window))) frame->SetActive(event->modifiers & 1);
}
