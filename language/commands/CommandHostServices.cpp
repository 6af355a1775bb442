/*
 * Fills the service table with defaults for a program that installs none: database parameters go
 * to DoDatabaseParameter, names are tested here, and the rest report nothing to print or to name.
 */
#include "language/commands/CommandHostServices.h"

#include <cstring>

#include "language/commands/DatabaseParameters.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int16_t kNoDatabaseParameter = -1;
constexpr int kMaxNameLength = 31;

int16_t ProgramDatabaseParameter(int16_t table, int32_t selector, bool set, int32_t* value) {
  // *value is both the input and the place of the answer, so it is overwritten even when an error
  // is returned.
  int16_t error = 0;
  *value = DoDatabaseParameter(table, selector, set, *value, &error, ProgramIsServer());
  return error != 0 ? kNoDatabaseParameter : 0;
}

double NoTotals(int16_t, int16_t, int16_t, const unsigned char*, int32_t* count) {
  *count = 0;
  return 0;
}

bool NotPrinting() { return false; }

void NoPrintJob() {}

// A name of 1 to 31 characters that begins with a letter and holds no character the language's
// lines give a meaning to.
bool PlainName(const unsigned char* name) {
  if (name[0] == 0 || name[0] > kMaxNameLength) return false;
  const unsigned char first = name[1];
  if (first < 'A' && first != '_') return false;
  // The control-character test comes first, so a zero byte never reaches strchr, which would match
  // it with the string's terminator.
  for (int i = 1; i <= name[0]; ++i)
    if (name[i] < ' ' || std::strchr(":;()[]{}\"+-*/\\%^<>=#&|$!?,", name[i])) return false;
  return true;
}

bool NoListName(int16_t, unsigned char* name) {
  name[0] = 0;
  return false;
}

}  // namespace

template <>
const CommandHostServices ServiceHook<CommandHostServices>::kStandard = {
    .doDatabaseParameter = ProgramDatabaseParameter,
    .getPrintTotal = NoTotals,
    .isPrinting = NotPrinting,
    .endPrintJobWithOpenPage = NoPrintJob,
    .isValidName = PlainName,
    .choiceListName = NoListName,
};
