// ToolboxBridge: the small operations by which the toolbox reaches the engine beside the dialog class:
// each fills an engine block, calls the engine call-back with its selector and reads the answer; and
// the conversion of a text into the byte handle the engine takes. Without an engine (no call-back) each
// answers as if nothing were there: no command, an empty name, no toolbar.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VImageData;
class VPicture;
class VPictureRecorder;
class VString;

// A new handle of the text in that character set, zero-ended while it is made and then cut to the
// characters (at most 32,000 bytes); null when no block can be had.
TbHandle TextToEngineHandle(const VString& text, int32_t charSet);

// A language picture is its PICT followed by three zero 16-bit words.
constexpr int32_t kPictureTailBytes = 6;

// The picture's PICT in a new handle the caller owns, null when it holds none; size is the picture's own
// byte count. With room the block is six zero bytes longer (a language picture's tail).
TbHandle PictureToEngineHandle(const VPicture& picture, int32_t* size, bool withRoom);
// A PICT of picture data: a PICT's own block (a copy when asked, else the data gives it up), or one made
// from a metafile, with its six-byte tail counted in its size word. Null for other kinds or no memory.
TbHandle PictureDataToEngineHandle(VImageData& data, bool copy, bool viaRecording);
// What the recording painter drew, as a PICT with its tail; the recording ends. Null when it drew nothing.
TbHandle DrawingToEngineHandle(VPictureRecorder& painter);

// The language command of that name (80 characters at most), 0 for none.
int16_t FindCommandByName(const unsigned char* name);
// The command's name for its number; empty for none.
void GetCommandName(unsigned char* name, int16_t number);
// The objects of the current form that show the field, or are bound to the variable, are redrawn.
void RedrawFieldObjects(int16_t table, int16_t field);
void RedrawVariableObjects(const unsigned char* name);
// Whether the application's tool bar shows, and its height.
void GetToolbarState(bool* shown, int16_t* height);
void HideToolbar();
void ShowToolbar();
void ToggleToolbar();
