// LookSetting: whether the interface draws relief effects (etched and three-dimensional lines).
// The structure's one-byte 'Look' 128 resource decides: 2 and 3 ask for relief, -1 defers to the
// program-wide relief flag, other values (0 among them) ask for a plain look. The application keeps
// the resource's handle here when it opens a structure; a program-wide mode word, while not 0,
// turns relief off for a process in one of its modal states.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kLookResourceType = TbFourCC("Look");
constexpr int16_t kLookResourceNumber = 128;

void SetLookSettingHandle(TbHandle look);  // null: no structure's look loaded
TbHandle GetLookSettingHandle();
void SetProgramReliefFlag(bool on);
void SetProgramModeWord(int16_t mode);

bool LookIsNotPlain();
bool LookDrawsRelief();
