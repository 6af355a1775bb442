// EventRouting: which process receives each event the scheduler fetches. Mouse events go by the
// window under the point (with capture and transient windows, modal layers and activation),
// keys by the key window, updates and activations by the window's owner; a few events are taken
// by the scheduler itself (the process menu, the hidden picture window, the runtime explorer
// key, the quit request).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VQ9Event;

// The process number (0 = nobody); the event may be replaced by another one.
int16_t RouteEvent(VQ9Event** event);

// A click with Control, Option and Shift: answers true when the menu was shown.
bool ShowProcessMenu(const TbEventRecord* click, struct TbWindowRecord* clicked);
void ShowHiddenPictureWindow();
void ClearTypedWord();
const unsigned char* TypedWord();

constexpr uint32_t kMessageExit = TbFourCC("EXIT");
constexpr uint32_t kEventClassCore = TbFourCC("aevt");
constexpr uint32_t kEventIdQuit = TbFourCC("quit");
constexpr uint16_t kProcessMenuModifiers = 0x1A00;  // Control, Option and Shift
constexpr int16_t kProcessMenuID = 992;
constexpr int16_t kProcessMenuStrings = 870;
constexpr int16_t kProcessMenuMark = 165;
constexpr int16_t kProcessMenuAlertStyle = 2;
constexpr uint8_t kExplorerKeyCode = 0x65;
constexpr TbTypeCode kHiddenPictureType = TbFourCC("ISO ");
constexpr int16_t kHiddenPictureID = 254;
constexpr int kTypedWordLimit = 20;
