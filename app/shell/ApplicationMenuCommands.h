// ApplicationMenuCommands: the menu commands the application carries out itself, whatever process
// chose them: the clipboard window's item of the application's edit menus.
#pragma once

#include <cstdint>

constexpr int16_t kApplicationEditBar = 1500;
constexpr int16_t kApplicationShowClipboardItem = 13;

// A menu choice ((menu << 16) | item); context is the caller's and unused here. True when it was one
// of the application's commands.
bool DispatchMenuCommand(int32_t choice, void* context);
