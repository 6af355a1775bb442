// SelectDocumentCommand: command 905, documents chosen by the user through the open dialog, started in
// a folder given as text or in the folder remembered for a number; the chosen paths go into an array,
// the first into DOCUMENT and its name into the result.
#pragma once

void RegisterSelectDocumentCommand();
