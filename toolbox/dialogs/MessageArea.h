// MessageArea: the texts a method shows while it runs. A process with a message window has them
// written there line by line from its pen, wrapped at the window's right edge and scrolled up at its
// bottom; a process without one has each text shown in a framed box of the program's message window,
// which is made at the first message and kept. Where no interface may be shown the text is written as a
// line of the program's output.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

// The text is length-prefixed Mac Roman; carriage returns start new lines.
void ShowProcessMessage(const unsigned char* text);
// Only with a message window: the pen to that character column and line (negative: 0), kept inside the
// window by whole columns and lines.
void MoveProcessMessagePen(int32_t column, int32_t line);
// The program's message window, null before the first message without a process window.
TbWindowPtr ProgramMessageWindow();
void CloseMessageWindow();
