// ODBCWaits: what a statement does while its driver answers that it is still executing: the
// calling process sleeps a few ticks and lets the others run.
#pragma once

void LetOtherProcessesRun();
