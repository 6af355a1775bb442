// PluginCalls: the binding of a plug-in's library and the calls of its entry. A library is bound
// all or nothing: "Q9Pack" is required (without it the library is released and the plug-in stays
// out); "SwapRsrcProc", when the library has it, converts the byte order of the plug-in's own
// resources in its resource file, which is current while it is bound. A call saves the current
// resource file and plug-in, makes the plug-in's own current, calls "Q9Pack" with the selector, the
// parameters, the address of the plug-in's data word and the result's, and restores both; the
// debug log records the call and its end.
#pragma once

#include <cstdint>
#include <string>

// Q9Pack (selector, parameters, address of the data word, address of the result).
using PluginPackEntry = void (*)(int32_t selector, void* parameters, int32_t* dataWord, void* result);

constexpr char kPluginPackEntryName[] = "Q9Pack";
constexpr char kPluginSwapEntryName[] = "SwapRsrcProc";
constexpr int16_t kPluginMessage = 100;  // of list 91
constexpr int16_t kPluginNotCallable = -9949;

// Loads the library at path and binds it; false (the error message, when alerts are allowed, with
// the code -1) when it cannot be loaded or lacks "Q9Pack".
bool BindPluginLibrary(const std::string& path, void** library, PluginPackEntry* entry);
void ReleasePluginLibrary(void* library);

// Registers the strings of the plug-in's command list as its commands 1 to n and the file types of
// its 'ExtW' resources; the plug-in's resource file is the current one.
void RegisterPluginDeclarations(int16_t plugin);

// The plug-in's themes from its 'THM#' (their names) and 'FON#' (each command's theme) of its
// number, in its resource file (the current one); its commands follow command first. A command of
// theme 0 or of a theme past the count is in none. False when it has no themes.
bool BuildPluginThemes(int16_t plugin, int16_t first);

// Calls the plug-in with the selector; false when it is not there, not active, has no entry or is
// kept to a group the current user is not a member of, which raises the runtime error -9949 unless
// silent (areas, notifications).
bool CallPluginEntry(int16_t plugin, int32_t selector, void* parameters, void* result, bool silent);
// Calls every loaded plug-in with the selector (-1: the database is open). The initialisation's
// parameters are the program's call-back entry (an `EngineCallBackProc`), which the plug-in keeps
// for its calls back into the program.
void CallPlugins(int32_t selector);
constexpr int32_t kPluginsDatabaseOpened = -1;
// The language's call of plug-in command number (1-based among all of them); a command whose
// plug-in cannot be called raises the runtime error -9949.
void CallPluginCommand(int16_t command, void** blocks, int16_t count, void* result);

// Releases every plug-in's library and resource file and empties the plug-in and command tables.
void UnloadPlugins();
