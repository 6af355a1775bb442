// VariableCommands: declaring, clearing and typing variables, array size, search, append, copy and
// sort, pointers by name and back, and the variables of another process.
#pragma once

void RegisterVariableCommands();
