// XmlCastAnswers: the parser library's dynamic casts answered from a table of the answers the runtime
// gave before (see the source for why). The program's definition of the runtime's entry point takes
// every cast; these two name it to the rest of the folder.
#pragma once

#include <cstddef>

// Finds the runtime's own entry point and where the parser library lies, once, before the first parse.
void XmlCastAnswersInit();
// How many answers the table holds.
size_t XmlCastAnswersKept();
