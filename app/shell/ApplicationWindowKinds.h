// ApplicationWindowKinds: the kinds table both programs build at start-up, in the order the windows'
// registrations count on, and the hook of the dialogs' kind. The editors' kinds keep their places
// without a hook until their editors are part of the program.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

// Fills the table anew: every kind for the client, the server's five otherwise.
void BuildWindowKindTable(bool server);
// Events 1, 3, 4 and 6 (data: the event record) go to the dialog that owns the window, 18 closes it.
int16_t DialogWindowKindHook(TbWindowPtr window, int32_t reference, int16_t event, const unsigned char* value,
                             intptr_t data);
