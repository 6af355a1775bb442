#include "toolbox/values/ObjectStreamServices.h"

#include "toolbox/values/ValueCodes.h"

namespace {

// Without the streams there is no stream to carry the object: every form answers "not supported".
int32_t NoLoadFromHandle(VObject&, TbHandle, int32_t) { return kNotSupported; }
int32_t NoSaveToHandle(const VObject&, TbHandle*, int32_t) { return kNotSupported; }
int32_t NoLoadFromPtr(VObject&, const void*, int32_t, int32_t) { return kNotSupported; }

ObjectStreamServices gServices{NoLoadFromHandle, NoSaveToHandle, NoLoadFromPtr};

}  // namespace

void InstallObjectStreamServices(const ObjectStreamServices& services) { gServices = services; }

const ObjectStreamServices& GetObjectStreamServices() { return gServices; }
