#include "language/core/ClientSearchServices.h"

#include "language/core/ClientRecordServices.h"

namespace {

int16_t NoSettings(int16_t, const std::string&, int32_t) { return kNoServer; }
// The result is a number found, so 0 would read as a query without matches; -1 marks the failure.
// error may be null.
int32_t NoQuery(int16_t, const uint8_t*, int16_t, bool, int16_t* error) {
  if (error) *error = kNoServer;
  return -1;
}
// Has no error parameter, so -1 is the only sign of failure; the test function is never called.
int32_t NoFormulaQuery(int16_t, bool, bool (*)(int16_t, void*), void*) { return -1; }
int16_t NoTable(int16_t) { return kNoServer; }
int16_t NoPosition(int16_t, int32_t, int32_t) { return kNoServer; }
int16_t NoNamedOfTable(const std::string&, int16_t) { return kNoServer; }
int16_t NoMembership(const std::string&, int16_t, bool) { return kNoServer; }
int16_t NoNamed(const std::string&) { return kNoServer; }
int16_t NoUse(const std::string&, int16_t* error) {
  if (error) *error = kNoServer;
  return -1;
}
int16_t NoCombination(int16_t, const std::string&, const std::string&, const std::string&) { return kNoServer; }
int16_t NoCopy(const std::string&, const std::string&) { return kNoServer; }
int32_t NoCount(const std::string&, int16_t* error) {
  if (error) *error = kNoServer;
  return -1;
}
// -1 keeps a failure apart from 0, which means the record is not in the set.
int16_t NoMember(const std::string&, int32_t, int16_t* error) {
  if (error) *error = kNoServer;
  return -1;
}
bool NoFetch(const std::string&, ClientSetBits*) { return false; }
int16_t NoStore(const std::string&, const ClientSetBits&) { return kNoServer; }
int16_t NoArrays(int16_t, int32_t, int32_t, const std::vector<ClientArrayField>&) { return kNoServer; }
int16_t NoSelectionFromRecords(int16_t, const std::string&, int16_t, const std::vector<int32_t>&) { return kNoServer; }
int16_t NoRecords(int16_t, const std::string&, std::vector<int32_t>*) { return kNoServer; }
int16_t NoColumn(int16_t, int16_t, int16_t, double, int32_t, double*) { return kNoServer; }
// Serves both queryWithArray and findKey. For findKey, -1 also means that no record matched, so
// *error tells the two cases apart.
int32_t NoArrayQuery(int16_t, int16_t, const LangValue&, int16_t* error) {
  if (error) *error = kNoServer;
  return -1;
}
int16_t NoValues(int16_t, int16_t, uint8_t, int16_t, LangValue*) { return kNoServer; }
bool NotUnderEntry(int16_t) { return false; }
// The change is dropped, so NotUnderEntry still answers false after a table was set under entry.
void NoEntrySet(int16_t, bool) {}

}  // namespace

// Fields with the same signature share a function, as the four served by NoNamedOfTable do. The
// designated initializers must follow the order in which the struct declares its fields.
template <>
const ClientSearchServices ServiceHook<ClientSearchServices>::kStandard = {
    .setQuerySettings = NoSettings,
    .runQuery = NoQuery,
    .queryByFormula = NoFormulaQuery,
    .keepSelectionOrdered = NoTable,
    .setSelectionRecord = NoPosition,
    .createSetFromSelection = NoNamedOfTable,
    .createEmptySet = NoNamedOfTable,
    .setMembership = NoMembership,
    .deleteSet = NoNamed,
    .useSet = NoUse,
    .combineSets = NoCombination,
    .copySet = NoCopy,
    .countSet = NoCount,
    .isInSet = NoMember,
    .fetchSet = NoFetch,
    .storeSet = NoStore,
    .copyNamedSelection = NoNamedOfTable,
    .cutNamedSelection = NoNamedOfTable,
    .useNamedSelection = NoUse,
    .clearNamedSelection = NoNamed,
    .fieldsToArrays = NoArrays,
    .selectionFromRecords = NoSelectionFromRecords,
    .selectionRecords = NoRecords,
    .computeColumn = NoColumn,
    .queryWithArray = NoArrayQuery,
    .findKey = NoArrayQuery,
    .fieldValuesToArray = NoValues,
    .tableUnderEntry = NotUnderEntry,
    .setTableUnderEntry = NoEntrySet,
};
