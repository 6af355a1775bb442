// PreferenceStartUp: the start-up readings of the application's preferences: the names of the
// plug-in sub-folders, the font preferences of the structure, the auxiliary resource file, and the
// string-list reader they share; and the test that a text names a method.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

constexpr int16_t kPluginFolderNamesList = 10135;
constexpr TbTypeCode kTypeFontPreferences = TbFourCC("xfon");
constexpr int16_t kFontSettingCount = 5;

// What the shell does with the preferences, which the shell is to install at its start-up: the font
// set-up after the font preferences were read, the folders where the auxiliary resource file may
// lie after the extensions folder; and the language's test of a method name.
struct PreferenceServices {
  void (*applyFontSettings)(int16_t value);
  void (*fontSettingsChanged)();
  // A new path of the folder (index 1 or 2), null when there is none; the caller deletes it.
  class VPath* (*auxiliaryFolder)(int16_t index);
  bool (*parseMethodName)(const unsigned char* text);
};

// Without the shell and the language: no font set-up, no other folder, no method names.
// Default-only: the shell's font set-up, auxiliary folders and method-name test are not built yet.
template <>
const PreferenceServices ServiceHook<PreferenceServices>::kStandard;

// The names of the plug-in sub-folders for the Macintosh and the Windows form of a plug-in.
extern TbStr255& MacPluginFolderName;
extern TbStr255& WinPluginFolderName;
// The structure's font preferences ('xfon' 0): five font settings, then the shell's value.
extern int16_t (&FontSettings)[kFontSettingCount];
extern int16_t& FontSetUpValue;
// The auxiliary resource file's reference number, -1 when none is open.
extern int16_t& AuxiliaryResFile;

// Item index (from 1) of a block of a 16-bit count and length-prefixed strings; empty for a null
// handle or an index beyond the count (or the block).
void GetListString(unsigned char* text, TbHandle list, int16_t index);
// Items 1 and 2 of the plug-in folder list; "MacQ9X" and "WinQ9X" when missing.
void ReadPluginFolderNames();
// 0, or the resource error when the structure holds no font preferences (the values then stay).
int16_t ReadFontPreferences();
// Item 2 of 'STR#' 2, its extension made "rsr", opened from the extensions folder or the shell's
// two folders: the reference number of the first that opens, or -1.
int16_t OpenAuxiliaryResourceFile();
// The text with "Compiler_" before it names a method, as the language's parser reads it.
bool IsValidMethodName(const unsigned char* text);
