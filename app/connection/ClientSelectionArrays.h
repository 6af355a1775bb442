// ClientSelectionArrays: the client's side of the array requests: a range of the selection's field
// values fetched into arrays, arrays written into the selection's records (new records beyond it),
// a selection, named selection or set made from record numbers, the record numbers of a selection
// or of a named selection, a field's values over the selection as one array, and the page of the
// records created in the process's transaction.
// Requests travel in the server's order; the value streams are read with its order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/LangValue.h"

// A field (0: the record number) and its table, the array's kind (its tag) and, for fixed-width
// string arrays, the width; the array read into or written from.
struct ClientArrayColumn {
  int16_t field = 0;
  int16_t table = 0;
  int16_t kind = kLangTextArray;
  int16_t width = 0;
  LangValue* array = nullptr;
};

// Positions from 0. 0 or the error; the table's selection information is asked again afterwards.
int16_t ClientFieldsToArrays(int16_t table, int32_t first, int32_t last, const std::vector<ClientArrayColumn>& columns);
int16_t ClientArraysToSelection(int16_t table, const std::vector<ClientArrayColumn>& columns);
// Kind 0 the table's selection (its current record released and its position reset), 1 a named
// selection, 2 a set of that name.
int16_t ClientSelectionFromRecordNumbers(int16_t table, const std::string& name, int16_t kind,
                                         const std::vector<int32_t>& records);
// The record numbers in our order; an empty name stands for the table's selection.
int16_t ClientSelectionRecordNumbers(int16_t table, const std::string& name, std::vector<int32_t>* records);
int16_t ClientTransactionSelectionPage(int16_t table, int32_t first, std::vector<int32_t>* records);
// A field's values over the table's selection into *array (replaced only when done): the field's
// kind, or a string array of the width when arrayTag asks for one. 0 or the error.
int16_t ClientFieldValuesToArray(int16_t table, int16_t field, uint8_t arrayTag, int16_t width, LangValue* array);
