// ToolboxCalls: small wrappers around porting-layer calls that the language, the file-manager
// wrappers, the pseudo-resource files and the call-back API share: file length and position by
// reference number, menu items enabled by a flag, small icons, plug-in code resources, the objects
// that belong to porting-layer objects while the layer calls back, a slot filled once, and the
// disposal of the shared bitmap cache.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"

// When set, GetFileLength measures a file by seeking to its end instead of asking for its size.
extern bool FileLengthBySeeking;

TbOSErr GetFileLength(int16_t refNum, int32_t* length);
TbOSErr SetFileLength(int16_t refNum, int32_t length);
TbOSErr GetFilePosition(int16_t refNum, int32_t* position);
// Modes: 1 from the start, 2 from the end, 3 from the mark.
TbOSErr SeekFile(int16_t refNum, int16_t mode, int32_t offset);

// Item 0 is the whole menu.
void EnableMenuItemIf(TbMenuHandle menu, int16_t item, bool enable);

constexpr TbTypeCode kSmallIconType = TbFourCC("SICN");

// Draws icon `index` of the 'SICN' list into the current port, ORed onto what is there; the point is
// the icon's top-left corner, or with atTopLeft false its bottom-right corner.
void DrawSmallIcon(int16_t number, int16_t index, int16_t v, int16_t h, bool atTopLeft);

constexpr TbTypeCode kPluginCodeType = TbFourCC("Q9PX");
constexpr TbTypeCode kPluginCodeTypeLower = TbFourCC("Q9px");

// The plug-in routine's code resource of that number, or null.
TbHandle GetPluginCodeResource(bool lowerCase, int16_t number);

// Pairs (porting-layer object, the program's object), used last in first out: a caller saves the
// current object of a key, associates its own around the call that calls back, and restores the
// saved one. Associating null clears the pair.
void AssociateObject(const void* key, void* object);
void* FindAssociatedObject(const void* key);

// Stores value in the slot when the slot holds null; answers the slot's content.
void* SetIfNull(void* value, void** slot);

// Deletes the shared resource-bitmap cache, when there is one, and clears its global.
void DisposeResBitmapCache();
