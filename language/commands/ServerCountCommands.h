// ServerCountCommands: the counts of the server's connected clients (342) and of its processes
// other than its own system processes (343).
#pragma once

void RegisterServerCountCommands();
