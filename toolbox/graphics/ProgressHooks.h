// ProgressHooks: the outside code that may take over the progress thermometer of a language
// process: a plug-in's progress routine (installed through the call-back) or the external
// thermometer module "Thermo.Q9HK". The thermometer hands each request to them first and draws
// itself only when neither is there. Also the end of a progress display and the closing of the
// thermometer window, which the next thermometer reopens where this one was.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

// A request record begins with its 16-bit operation code; the caller's values follow it.
enum : int16_t { kProgressCloseWindow = 17 };

// The routine of a plug-in and the thermometer module's entry have the same form: the request, the
// process's progress block, the title, three values by reference, the hooks' private value.
using ProgressHookProc = void (*)(void* request, int32_t* parameters, const unsigned char* title, int32_t* first,
                                  int32_t* second, int32_t* third, int32_t* privateValue);

// Refused (false) while a progress display runs, as the call-back refuses it; null removes it.
bool InstallPluginProgressHook(ProgressHookProc routine, int16_t resourceFile);
void SetThermometerModuleEntry(ProgressHookProc entry);
// Removes the plug-in's routine also while a display runs: its library is being unloaded.
void RemovePluginProgressHook();

// True when a hook took the request (the caller then draws nothing of its own).
bool CallThermometerHook(void* request, int16_t operation, int32_t* first, int32_t* second, int32_t* third,
                       const unsigned char* title);
void CallPluginProgressHook(void* request, const unsigned char* title, int32_t* first, int32_t* second,
                            int32_t* third);
void CallThermometerModule(void* request, const unsigned char* title, int32_t* first, int32_t* second,
                           int32_t* third);

// The count of running progress displays, which BeginProgress raises.
int32_t RunningProgressCount();
void NoteProgressBegun();
// The current process's nesting drops by one, its gauge deleted at the outermost end; the
// program's count drops too, never below 0.
void EndProgress();
// The gauge's window, when the process's thermometer is open: closed by a hook when one takes the
// request, else hidden and disposed of with its place kept for the next thermometer.
void CloseThermometerWindow(TbWindowPtr* gaugeWindow);
