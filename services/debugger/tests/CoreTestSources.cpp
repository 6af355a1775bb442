// The language core's test assembler and its test commands' log, which the language fixture builds on.
#include "language/core/tests/MethodAssembler.cpp"
#include "language/core/tests/TestCommands.cpp"
