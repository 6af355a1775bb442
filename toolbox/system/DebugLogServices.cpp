/*
 * Fills the log's service table with default functions that answer "nothing there". The name
 * functions put a zero length byte in the buffer, so it reads as an empty name even after a false
 * answer.
 */
#include "toolbox/system/DebugLogServices.h"

namespace {

bool NoMethod(int16_t, unsigned char* name) {
  name[0] = 0;
  return false;
}
int32_t NoCallStack() { return -1; }
bool Interpreted() { return false; }
// This fills the noTrace slot, so false means that tracing is allowed.
bool Traceable() { return false; }
void NoForm(const void*, unsigned char* name) { name[0] = 0; }
bool NoObject(const void*, unsigned char* name) {
  name[0] = 0;
  return false;
}
bool NoTable(int16_t, unsigned char* name) {
  name[0] = 0;
  return false;
}

}  // namespace

template <>
const DebugLogServices ServiceHook<DebugLogServices>::kStandard = {
    .methodName = NoMethod,
    .callDepth = NoCallStack,
    .runsCompiledCode = Interpreted,
    .noTrace = Traceable,
    .formName = NoForm,
    .objectName = NoObject,
    .tableName = NoTable,
};
