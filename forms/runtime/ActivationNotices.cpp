#include "ActivationNotices.h"

#include "VFrame.h"
#include "WindowTable.h"

void HandleActivationNotice(TbWindowPtr window, const TbEventRecord* event) {
  if (!event || event->what != kActivationNotice) return;
  if (VFrame* frame = dynamic_cast<VFrame*>(GetWindowObject(window))) frame->SetActive(event->modifiers & 1);
}
