// FrameMenuProc: the frame window's menu procedure while the toolbox runs. While a menu bar of the
// views is shown on the frame, the bar's menu messages are answered here: owner-drawn items are
// measured and drawn, the grid under the mouse followed, and the item chosen is carried out once
// the menu loop has closed. System commands and every other message go to the frame's own
// procedure.
#pragma once

#include <cstdint>

#include "platform/display/DisplayWindow.h"

void InstallFrameMenuProc();
void RemoveFrameMenuProc();  // also forgets the list of menu bars
intptr_t FrameMenuWindowProc(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam);
// The answers to the native menu loop's messages; anything else goes to the procedure given.
using MenuMessageProc = intptr_t (*)(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam);
intptr_t MenuOwnerWindowProc(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam,
                             MenuMessageProc previous);
