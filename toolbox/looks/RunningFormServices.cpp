#include "toolbox/looks/FormObjectServices.h"

namespace {

bool NoDescription(VFormObject*, FormObjectLayout*) { return false; }

FormObjectServices gFormObjects{NoDescription};

}  // namespace

void InstallFormObjectServices(const FormObjectServices& services) { gFormObjects = services; }

bool DescribeFormObject(VFormObject* object, FormObjectLayout* layout) {
  return object && gFormObjects.describe(object, layout);
}
