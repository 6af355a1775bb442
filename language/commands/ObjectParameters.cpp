/*
 * Turns a command's parameters into a designation of a form object and reads Boolean parameters. A
 * star uses up two parameters, the marker and the name; a variable or field uses one.
 */
#include "language/commands/ObjectParameters.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "toolbox/values/LangValue.h"

int16_t ResolveObjectParameter(const CommandCall& call, int16_t n, FormObjectDesignation& objects) {
  if (IsStarParameter(call, n)) {
    objects.byName = true;
    unsigned char name[256];
    GetParamText(call, int16_t(n + 1), name);
    // Byte 0 holds the length, so a 40-character name is cut to 31.
    const uint8_t length = name[0] < 31 ? name[0] : 31;
    objects.name[0] = length;
    std::memcpy(objects.name + 1, name + 1, length);
    return int16_t(n + 2);
  }
  // A missing or by-value parameter leaves objects unchanged, yet still counts as one parameter.
  if (n >= 1 && n <= call.paramCount && call.params[n - 1] && ParamIsReference(call, int16_t(n - 1))) {
    const ValueReference* r = ParamReference(call, int16_t(n - 1));
    if (r->kind == kReferenceField) {
      objects.field = true;
      objects.table = r->field.table;
      objects.fieldNumber = r->field.field;
    } else {
      const uint8_t length = r->name[0] < 31 ? r->name[0] : 31;
      objects.name[0] = length;
      std::memcpy(objects.name + 1, r->name + 1, length);
    }
  }
  return int16_t(n + 1);
}

bool ParamFlag(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  if (v && v->tag == kLangBoolean) return v->boolean != 0;
  return GetParamLong(call, n) != 0;
}
