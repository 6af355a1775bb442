// The language core's test assembler, with which the tests write the project methods of their
// structures as text.
#include "language/core/tests/MethodAssembler.cpp"
