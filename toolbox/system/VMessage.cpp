#include "toolbox/system/VMessage.h"

void VMessage::GetMessage(VObject** sender, int32_t* code, int32_t* parameter) const {
  if (sender) *sender = fSender;
  if (code) *code = fCode;
  if (parameter) *parameter = fParameter;
}

void VMessage::SetAnswer(uint8_t value) {
  fAnswer = value;
  fAnswered = 1;
}
