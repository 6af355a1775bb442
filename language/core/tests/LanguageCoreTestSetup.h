// LanguageCoreTestSetup: what the language core's tests and its fuzz target start, and only that: the
// toolbox's block heap and memory manager, the conversion of resources by type, the program's module
// (its string lists and dialogs), the low-memory handler, the international managers, the
// pseudo-resources and the language core's own hooks, with the tests' commands registered. The command
// syntax of those commands is built from their syntax list by the real builder, into "SYNT.Q9XR" of a
// temporary extensions folder, and read once as the program reads it.
#pragma once

void StartLanguageCoreForTests();
void StopLanguageCoreForTests();
