// FormEditorHooks: what the form editor installs at start-up in both programs: the descriptions of
// a table's forms as the call-back's, and the forms of the global search.
#pragma once

void InstallFormEditorHooks();
