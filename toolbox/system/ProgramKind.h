// ProgramKind: which of the two programs runs. The scheduler's rules differ a little on the
// server (its process context, housekeeping and exclusivity); the server says so at start-up.
#pragma once

bool ProgramIsServer();
void SetProgramIsServer(bool server);
