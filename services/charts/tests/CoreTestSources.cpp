// The language core's test assembler and its test commands' log, which the command fixture builds on;
// their commands are not registered here, the command library's are.
#include "language/core/tests/MethodAssembler.cpp"
#include "language/core/tests/TestCommands.cpp"
