// ClientSearchAccess: the client's road of the query, sort, set and selection-array commands: the
// running process's selection as the client database access keeps it, the process's query
// settings handed to the server before a query, criterion lines and sort keys in the forms their
// requests carry, and the client's errors raised as the server's would be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/core/ClientRecordServices.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/CommandCall.h"
#include "server/records/QueryCriteria.h"

// Every record of the table's selection, in its order, in one request.
std::vector<int32_t> ClientSelectedRecords(int16_t table);
// The process's query destination and limit sent to the server (when they changed); 0 or the error.
int16_t SendClientQuerySettings();
// The lines run by the server over the table or its selection: the number found, -1 with the
// error in *error.
int32_t ClientQueryLines(int16_t table, const std::vector<CriterionLine>& lines, bool inSelection, int16_t* error);
// The records whose field holds an element of the array, found by the server and delivered as the
// settings sent before say: the number found, -1 with the error in *error.
int32_t ClientArrayQuery(int16_t table, int16_t field, const LangValue& array, int16_t* error);
// The selection sorted by the server on fields (field, its table or 0, ascending); 0 or the error.
struct ClientSortKey {
  int16_t field;
  int16_t table;
  bool ascending;
};
int16_t ClientSortOnFields(int16_t table, const std::vector<ClientSortKey>& keys);
// A name of a length-prefixed text.
std::string NameText(const unsigned char* name);
// The error of a client operation raised as the server's would be: a positive code of the engine or
// a lost connection; true when there was one.
bool RaiseClientError(CommandCall& call, int16_t code);
