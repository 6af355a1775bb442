// ComponentCallCommand: CALL COMPONENT, a call of a named component of the open database with a
// four-character selector and a value, answered by the component's 16-bit answer.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int16_t kNoComponentAnswer = -1;

// The named component's answer to the selector. The components of a database carry design objects
// and no code, so none takes a selector: every call answers kNoComponentAnswer.
int16_t CallComponentEntry(const unsigned char* name, TbTypeCode selector, int32_t value);
void RegisterComponentCallCommand();
