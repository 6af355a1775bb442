// The language core's test assembler, with which the tests write the code of offered methods as text.
#include "language/core/tests/MethodAssembler.cpp"
