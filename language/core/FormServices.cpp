#include "language/core/FormServices.h"

namespace {
VQ9Variables* NoTable(void*, uint8_t) { return nullptr; }
void* Nothing(void*) { return nullptr; }
int16_t NoTable(void*) { return 0; }

FormServices gServices{NoTable, Nothing, NoTable, Nothing, Nothing};
}  // namespace

void InstallFormServices(const FormServices& services) { gServices = services; }

const FormServices& CurrentFormServices() { return gServices; }
