// The language core's test assembler, with which the tests write the object and form methods of
// their structures as text.
#include "language/core/tests/MethodAssembler.cpp"
