// PortColors: the current port's colours put back to the two stored defaults, black foreground and
// white background, before drawing that relies on them.
#pragma once

void ResetPortColors();
