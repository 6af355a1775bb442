// ClientSearchServices: what the query, sort, set and selection-array commands need of the client's
// database access above the language core: where the process's queries deliver, queries by lines
// the server runs and by a formula the client tests record by record, the client's own sort of a
// selection kept ordered on the server, the sets (local or the server's) and named selections,
// and the selection's field values and record numbers as arrays. The client installs them; a field
// left null keeps its default. Without it there is no server: each answers the lost connection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/LangValue.h"
#include "toolbox/values/ServiceHook.h"

// A field (0: the record number) of a table and the array it is read into, of the array's kind
// (its tag) and, for fixed-width string arrays, its width.
// A field a list shows, and a row of a list fetched at once.
struct ClientListColumn {
  int16_t table = 0;
  int16_t field = 0;
};
struct ClientFetchedRow {
  std::vector<int32_t> records;
  std::vector<LangValue> values;
};

struct ClientArrayField {
  int16_t field = 0;
  int16_t table = 0;
  int16_t kind = kLangTextArray;
  int16_t width = 0;
  LangValue* array = nullptr;
};

// A set as the client reads and writes it whole: its table, the record it saved as current (-1
// none), and one bit per record number (bit k of byte k / 8).
struct ClientSetBits {
  int16_t table = 0;
  int32_t saved = -1;
  int32_t bitCount = 0;
  std::vector<uint8_t> bits;
};

struct ClientSearchServices {
  // Where the process's next queries deliver: 0 the selection, 1 a set, 2 a named selection, 3
  // only the count; a limit of records found (0 none). 0 or the error.
  int16_t (*setQuerySettings)(int16_t destination, const std::string& name, int32_t limit) = nullptr;
  // A query of count lines of 96 bytes then their 12-byte companions, in this machine's order, over
  // the table or its selection: the number found, or -1 (the error in *error).
  int32_t (*runQuery)(int16_t table, const uint8_t* lines, int16_t count, bool inSelection, int16_t* error) = nullptr;
  // Each record of the table (or of its selection) made current in turn and kept when matches
  // answers true; delivered as the query settings say. The number found, -1 when it could not run.
  int32_t (*queryByFormula)(int16_t table, bool inSelection, bool (*matches)(int16_t table, void* context),
                            void* context) = nullptr;
  // The client's own sort: the server keeps the selection as an ordered list, then a record is put
  // at each position; 0 or the error.
  int16_t (*keepSelectionOrdered)(int16_t table) = nullptr;
  int16_t (*setSelectionRecord)(int16_t table, int32_t position, int32_t record) = nullptr;
  // Sets of at most 80 characters' names: the engine's positive codes (39 no such set, 35 sets of
  // different tables) or another error; 0 when done.
  int16_t (*createSetFromSelection)(const std::string& name, int16_t table) = nullptr;
  int16_t (*createEmptySet)(const std::string& name, int16_t table) = nullptr;
  // The table's current record (or the one at its position) joins or leaves the set.
  int16_t (*setMembership)(const std::string& name, int16_t table, bool add) = nullptr;
  int16_t (*deleteSet)(const std::string& name) = nullptr;
  // The set becomes its table's selection: the table, -1 when it failed (the error in *error).
  int16_t (*useSet)(const std::string& name, int16_t* error) = nullptr;
  // 1 intersection, 2 union, 3 difference of the first and the second into the result.
  int16_t (*combineSets)(int16_t operation, const std::string& first, const std::string& second,
                         const std::string& result) = nullptr;
  int16_t (*copySet)(const std::string& source, const std::string& destination) = nullptr;
  // The count, -1 when it failed (the error in *error: 39 for a set there is none of).
  int32_t (*countSet)(const std::string& name, int16_t* error) = nullptr;
  // 0 or 1, -1 when it failed (the error in *error); record -1 asks about the record in focus of
  // the set's table.
  int16_t (*isInSet)(const std::string& name, int32_t record, int16_t* error) = nullptr;
  // The set whole (false when there is none), and a set made of such bits under a name.
  bool (*fetchSet)(const std::string& name, ClientSetBits* set) = nullptr;
  int16_t (*storeSet)(const std::string& name, const ClientSetBits& set) = nullptr;
  // Named selections: copied from or cut out of the table's selection, used (the table, -1 when it
  // failed, the error in *error), cleared. 0 or the error.
  int16_t (*copyNamedSelection)(const std::string& name, int16_t table) = nullptr;
  int16_t (*cutNamedSelection)(const std::string& name, int16_t table) = nullptr;
  int16_t (*useNamedSelection)(const std::string& name, int16_t* error) = nullptr;
  int16_t (*clearNamedSelection)(const std::string& name) = nullptr;
  // The selection's values at positions first..last (from 0) read into the arrays; 0 or the error.
  int16_t (*fieldsToArrays)(int16_t table, int32_t first, int32_t last, const std::vector<ClientArrayField>& fields) =
      nullptr;
  // Kind 0 the table's selection, 1 a named selection, 2 a set of the name, made of the records in
  // their order; 0 or the error.
  int16_t (*selectionFromRecords)(int16_t table, const std::string& name, int16_t kind,
                                  const std::vector<int32_t>& records) = nullptr;
  // The record numbers of the table's selection (an empty name) or of a named selection.
  int16_t (*selectionRecords)(int16_t table, const std::string& name, std::vector<int32_t>* records) = nullptr;
  // The sum, average, maximum or minimum (1 to 4) of a numeric field over the table's selection;
  // the current record (-1 none) counts with the given value. 0 or the error.
  int16_t (*computeColumn)(int16_t kind, int16_t table, int16_t field, double value, int32_t record,
                           double* result) = nullptr;
  // The records whose field holds an element of the array, delivered as the query settings say:
  // the number found, or -1 (the error in *error).
  int32_t (*queryWithArray)(int16_t table, int16_t field, const LangValue& array, int16_t* error) = nullptr;
  // The first record whose field holds the key (a value of the field's kind), -1 when none or
  // when it failed (the error in *error).
  int32_t (*findKey)(int16_t table, int16_t field, const LangValue& key, int16_t* error) = nullptr;
  // A field's values over the table's selection, in its order, as one array value: of the field's
  // kind, a string array of the width when one is asked (arrayTag) with a width. 0 or the error.
  int16_t (*fieldValuesToArray)(int16_t table, int16_t field, uint8_t arrayTag, int16_t width, LangValue* array) =
      nullptr;
  // The rows of a list in one request: for count positions of the table's selection from first, each
  // row's record numbers (the table's, then each other table of the fields in the order they are
  // first named; -1 none) and the fields' values (the caller's to dispose of); the selections that
  // come with them are taken over. 0 or the error, the rows left empty after one.
  int16_t (*fetchListRows)(int16_t table, int32_t first, int32_t count, const std::vector<ClientListColumn>& fields,
                           std::vector<ClientFetchedRow>* rows) = nullptr;
  // The table's bit of the process's set of tables under entry, and the bit changed (the set sent
  // to the server when it changed).
  bool (*tableUnderEntry)(int16_t table) = nullptr;
  void (*setTableUnderEntry)(int16_t table, bool under) = nullptr;
};
template <>
const ClientSearchServices ServiceHook<ClientSearchServices>::kStandard;
