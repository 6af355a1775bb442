// InterfaceEventCommands: a method acting on the user interface from outside a form: keys, clicks
// and events posted to a process, the mouse and its buttons, the cursor, the interface look, and
// whether the last click was a secondary one.
#pragma once

void RegisterInterfaceEventCommands();
