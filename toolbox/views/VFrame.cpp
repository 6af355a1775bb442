#include "VFrame.h"

#include "VMessage.h"

bool VFrame::SendMessage(VMessage* message) {
  if (!message) return false;
  for (VFrame* f = this; f; f = f->fParent)
    if (f->HandleMessage(message) || message->IsAnswered()) return true;
  return false;
}
