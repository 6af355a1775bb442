// FormEditorHooks: what the form editor installs at start-up in both programs: the descriptions of
// a table's forms as the call-back's.
#pragma once

void InstallFormEditorHooks();
