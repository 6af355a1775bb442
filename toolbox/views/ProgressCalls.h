// ProgressCalls: the progress of the running language process's long operation. The first
// BeginProgress makes the process's gauge, an ACadran_Ecran; nested ones give it a new title and
// kind; UpdateProgress gives it the value out of the total; EndProgress (toolbox/graphics) ends a
// level and deletes the gauge, closing its window, at the outermost end. Without a running process
// only the program's count of open levels changes.
#pragma once

#include <cstdint>

// Title null: the default title of the kind. Style 255: the thermometer.
void BeginProgress(const unsigned char* title, int32_t kind, uint32_t flags, uint8_t style);
// Kind 1 at the bottom right behind the other windows, any other centred in front; the thermometer.
void BeginProgressSimple(const unsigned char* title, int32_t kind);
// Total -1 keeps the total; redrawOnly changes neither value but draws a due update.
void UpdateProgress(int32_t current, int32_t total, bool redrawOnly = false);
// A total outside 0 to 2^31 - 1 is halved together with the value until it fits.
void UpdateProgress64(int64_t current, int64_t total, bool redrawOnly = false);
// A temporary title until RestoreProgressTitle.
void SetProgressTitle(const unsigned char* text);
void RestoreProgressTitle();
