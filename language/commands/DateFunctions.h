// DateFunctions: the current date and time, the parts and weekday of a date, date arithmetic and
// the default century.
#pragma once

void RegisterDateFunctions();
