// StartUpFlags: the flag the application sets once at start-up from the porting layer's system
// version ('sysv' 0x1000 or above), which the tab layout and the bevel drawing of the looks read.
#pragma once

extern bool& gSystemVersion10;  // a member of the looks' record
