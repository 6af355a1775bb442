// VMessage: the toolbox's message: a code with a parameter, sent from a sender and answered once
// by the handler that takes it.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VMessage : public VObject {
 public:
  VMessage(VObject* sender, int32_t code, int32_t parameter, uint8_t flag)
      : fSender(sender), fCode(code), fParameter(parameter), fFlag(flag) {}
  ~VMessage() override = default;

  VObject* GetSender() const { return fSender; }
  int32_t GetCode() const { return fCode; }
  int32_t GetParameter() const { return fParameter; }
  uint8_t GetFlag() const { return fFlag; }
  void GetMessage(VObject** sender, int32_t* code, int32_t* parameter) const;
  void SetAnswer(uint8_t value);
  bool IsAnswered() const { return fAnswered != 0; }
  uint8_t GetAnswer() const { return fAnswer; }

 private:
  VObject* fSender;
  int32_t fCode;
  int32_t fParameter;
  uint8_t fFlag;
  uint8_t fAnswer = 0;
  uint8_t fAnswered = 0;
};
