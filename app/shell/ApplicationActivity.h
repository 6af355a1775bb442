// ApplicationActivity: what the shell keeps of the user's activity, told by the scheduler after
// every fetch: the tick of the last input and whether the application is active. When the
// application goes to the background the help tip is hidden. Files dropped on the frame are taken
// here, before the drop reaches a process (HandleDroppedFiles).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

void NoteShellEvent(const TbEventRecord* event);  // null kind: no event came
void NoteApplicationActive(bool active);
void SuspendShell();

uint32_t ShellLastInputTick();
bool IsApplicationActive();
