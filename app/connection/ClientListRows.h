// ClientListRows: the rows a list of records shows, fetched from the server in one request: for a
// range of positions of the table's selection, each row's record numbers (the list's table first,
// then each other table of the fields, in the order they are first named) and one value per field;
// the selection state of those tables comes with them and is taken over.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/values/LangValue.h"

struct ClientListField {
  int16_t table = 0;
  int16_t field = 0;
};

struct ClientListRow {
  std::vector<int32_t> records;  // -1: past the selection's end, or no related record
  std::vector<LangValue> values; // the row's values, owned by it
};

// Rows from position first (from 0): one per row asked for. 0 or the error (the rows are then empty).
int16_t ClientFetchListRows(int16_t table, int32_t first, int32_t count, const std::vector<ClientListField>& fields,
                            std::vector<ClientListRow>* rows);
// The values of rows given back.
void DisposeListRows(std::vector<ClientListRow>* rows);
