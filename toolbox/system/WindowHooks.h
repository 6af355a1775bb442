// WindowHooks: how drawing and native clicks reach the process that owns a window. The native
// window procedure calls the paint and click hooks; a hook leaves the window's handler as a
// pending call and runs the owner process, which runs the call on its own fiber (see
// SwitchToSchedulerFiber). Also the request-wait dialog shown while a server request takes long.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/WindowTable.h"

// 1 when the native procedure must paint by itself, 0 when the owner handled it.
int16_t WindowPaintHook(TbWindowPtr window);
void WindowClickHook();

// A mouse down carrying this point came from a native click (vertical -5, horizontal -1).
constexpr int16_t kNativeClickV = -5;
constexpr int16_t kNativeClickH = -1;
const TbEventRecord& SharedClickRecord();

bool WindowHandlerCallPending();
bool ClickHandlerCallPending();
void DropPendingHandlerCalls();
void RunPendingWindowHandler();  // on the owner's fiber
void RunPendingClickHandler();

void ShowRequestWaitDialog();
void CloseRequestWaitDialog();
TbWindowPtr GetRequestWaitDialog();
void RedrawRequestWaitDialog();
constexpr int16_t kRequestWaitDialogID = 4002;
