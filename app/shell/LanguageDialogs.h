// LanguageDialogs: the dialog forms the language core asks the shell for (LanguageDialogServices): the
// record-in-use dialog and the runtime-error dialog, each run one modal step at a time so that the
// other processes go on.
#pragma once

#include <cstdint>

// The form "messdejaoccupe" with the message and the holder's user, station and process name.
void RunRecordInUseDialog(const unsigned char* message, const unsigned char* user, const unsigned char* station,
                          const unsigned char* process);
// The form "s_mess": the message, the line (null for none), the buttons bContinue, bTrace and bEdit;
// answers one of LanguageDialogServices' kErrorDialog codes.
int16_t RunRuntimeErrorDialog(const unsigned char* message, const unsigned char* line, bool mayTrace, bool mayEdit);
