// HostCommandLine: the program's command line as Windows hands it over: the arguments joined by
// spaces, those holding a space between double quotes.
#pragma once

const char* GetCommandLineA();
