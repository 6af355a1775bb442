#include "language/core/ClientSearchServices.h"

#include "language/core/ClientRecordServices.h"

namespace {

int16_t NoSettings(int16_t, const std::string&, int32_t) { return kNoServer; }
int32_t NoQuery(int16_t, const uint8_t*, int16_t, bool, int16_t* error) {
  if (error) *error = kNoServer;
  return -1;
}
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
int32_t NoArrayQuery(int16_t, int16_t, const LangValue&, int16_t* error) {
  if (error) *error = kNoServer;
  return -1;
}
int16_t NoValues(int16_t, int16_t, uint8_t, int16_t, LangValue*) { return kNoServer; }

const ClientSearchServices kDefaults{NoSettings,     NoQuery,   NoFormulaQuery, NoTable,    NoPosition,
                                     NoNamedOfTable, NoNamedOfTable, NoMembership, NoNamed, NoUse,
                                     NoCombination,  NoCopy,    NoCount,        NoMember,   NoFetch,
                                     NoStore,        NoNamedOfTable, NoNamedOfTable, NoUse,  NoNamed,
                                     NoArrays,       NoSelectionFromRecords, NoRecords, NoColumn,
                                     NoArrayQuery,   NoArrayQuery, NoValues};
ClientSearchServices gServices = kDefaults;

template <typename F>
void Take(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}

}  // namespace

void InstallClientSearchServices(const ClientSearchServices& s) {
  const ClientSearchServices& d = kDefaults;
  ClientSearchServices& g = gServices;
  Take(g.setQuerySettings, s.setQuerySettings, d.setQuerySettings);
  Take(g.runQuery, s.runQuery, d.runQuery);
  Take(g.queryByFormula, s.queryByFormula, d.queryByFormula);
  Take(g.keepSelectionOrdered, s.keepSelectionOrdered, d.keepSelectionOrdered);
  Take(g.setSelectionRecord, s.setSelectionRecord, d.setSelectionRecord);
  Take(g.createSetFromSelection, s.createSetFromSelection, d.createSetFromSelection);
  Take(g.createEmptySet, s.createEmptySet, d.createEmptySet);
  Take(g.setMembership, s.setMembership, d.setMembership);
  Take(g.deleteSet, s.deleteSet, d.deleteSet);
  Take(g.useSet, s.useSet, d.useSet);
  Take(g.combineSets, s.combineSets, d.combineSets);
  Take(g.copySet, s.copySet, d.copySet);
  Take(g.countSet, s.countSet, d.countSet);
  Take(g.isInSet, s.isInSet, d.isInSet);
  Take(g.fetchSet, s.fetchSet, d.fetchSet);
  Take(g.storeSet, s.storeSet, d.storeSet);
  Take(g.copyNamedSelection, s.copyNamedSelection, d.copyNamedSelection);
  Take(g.cutNamedSelection, s.cutNamedSelection, d.cutNamedSelection);
  Take(g.useNamedSelection, s.useNamedSelection, d.useNamedSelection);
  Take(g.clearNamedSelection, s.clearNamedSelection, d.clearNamedSelection);
  Take(g.fieldsToArrays, s.fieldsToArrays, d.fieldsToArrays);
  Take(g.selectionFromRecords, s.selectionFromRecords, d.selectionFromRecords);
  Take(g.selectionRecords, s.selectionRecords, d.selectionRecords);
  Take(g.computeColumn, s.computeColumn, d.computeColumn);
  Take(g.queryWithArray, s.queryWithArray, d.queryWithArray);
  Take(g.findKey, s.findKey, d.findKey);
  Take(g.fieldValuesToArray, s.fieldValuesToArray, d.fieldValuesToArray);
}

const ClientSearchServices& CurrentClientSearchServices() { return gServices; }
