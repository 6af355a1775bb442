// BuiltInCommands: the command library's routines registered into the language core's command
// table, theme by theme, at the program's start.
#pragma once

void RegisterBuiltInCommands();
