/*
 * Turns the flat list of field and table pairs the language core passes into the columns
 * ClientFieldsToArrays takes, and puts that adapter in the service table.
 */
#include "app/connection/ClientSelectionArrayServices.h"

#include <vector>

#include "app/connection/ClientSelectionArrays.h"
#include "language/core/ClientRecordServices.h"

namespace {

int16_t FieldsToArrays(int16_t table, int32_t first, int32_t last, const int16_t* fieldsAndTables, int16_t count,
                       LangValue* arrays) {
  std::vector<ClientArrayColumn> columns;
  // The pairs lie flat, so column 1 takes its field from index 2 and its table from index 3.
  for (int16_t n = 0; n < count; ++n)
    columns.push_back(
        ClientArrayColumn{fieldsAndTables[2 * n], fieldsAndTables[2 * n + 1], arrays[n].tag, 0, &arrays[n]});
  return ClientFieldsToArrays(table, first, last, columns);
}

}  // namespace

void AddClientSelectionArrayServices(ClientRecordServices& s) { s.fieldsToArrays = FieldsToArrays; }
