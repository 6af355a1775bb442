// QueryEditor: the query editor ("Search Form"): the criteria lines of one table built line by line
// (a field, an operator, a conjunction with the line before and a value), saved to and loaded from
// query files, and handed to the query. QueryEditorState is the editor's model, which the dialog
// drives by its objects' names; RunQuery is the entry of the query commands and of the user
// environment's query item, each keeping its own remembered criteria.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dataentry/QueryLines.h"

struct DialogContext;
struct HierList;

// The texts of the editor: list 37 names the operators from its item 2 (operator n is item n + 1),
// list 38 the conjunctions (conjunction n is item n + 1), list 31 item 1 the save dialog's proposed
// name; alerts 37 and 38 of the failure messages report a query file that cannot be loaded or saved.
constexpr int16_t kQueryOperatorList = 37;
constexpr int16_t kQueryConjunctionList = 38;
constexpr int16_t kQuerySaveNameList = 31;
constexpr int16_t kQueryLoadFailedMessage = 37;
constexpr int16_t kQuerySaveFailedMessage = 38;
constexpr uint8_t kQueryOperatorCount = 6;

struct QueryEditorState {
  int16_t table = 0;
  std::vector<QueryLine> lines;
  std::vector<QueryLinePath> paths;
  int32_t selected = 0;  // from 1; 0 none
  DialogContext* dialog = nullptr;
  bool booleanButtons = false;  // the value shown as true and false buttons
  bool performed = false;
  bool forSelection = false;    // opened for a query in the selection: only "bOK2" performs
  bool queryInSelection = false;
};

// The caller's criteria: a negative count marks the previous query's lines, shown again next time.
struct RememberedCriteria {
  std::vector<QueryLine> lines;
  std::vector<QueryLinePath> paths;
  int32_t count = 0;
};

// The editing steps of the dialog's buttons and lists; each leaves a line selected when one is left.
void AddQueryLine(QueryEditorState& state);     // "badd"
void InsertQueryLine(QueryEditorState& state);  // "bins"
void DeleteQueryLine(QueryEditorState& state);  // "bdel"
void ClearQueryLines(QueryEditorState& state);  // "bClearAll"
void SelectQueryLine(QueryEditorState& state, int32_t line);
// A field of the table (or of a table related to it) for the selected line; subtable, picture and
// BLOB fields are refused.
bool SetQueryLineField(QueryEditorState& state, int16_t field);
bool SetQueryLineField(QueryEditorState& state, int16_t table, int16_t field);
// The tables a line can reach in one step: those the table's relation fields lead to, then those
// whose relation fields lead to it.
std::vector<int16_t> QueryRelatedTables(int16_t table);
void SetQueryLineOperator(QueryEditorState& state, uint8_t op);
void SetQueryLineConjunction(QueryEditorState& state, uint8_t conjunction);
// The value typed for the selected line, read by its field's type.
void SetQueryLineText(QueryEditorState& state, const unsigned char* text);
// The first line shows both a field and an operator.
bool QueryCanBePerformed(const QueryEditorState& state);

// The lines handed to the query of the table (in its selection when the flag is set) and delivered
// to the process's query destination: the number of records found, -1 when the query failed.
int32_t PerformQuery(QueryEditorState& state, int16_t* error);

// The editor's dialog until it is accepted ("Bok", "bOK2") or cancelled: whether it was accepted,
// nothing when the dialog could not run.
std::optional<bool> OpenQueryEditor(QueryEditorState& state);

// The query entry: criteria given (count above 0) run as they are; else the editor opens with the
// remembered lines (negative count) or one empty line, and runs what is accepted. With freeAfter
// the lines are dropped afterwards, else kept with a negative count. Sets OK: 1 performed, 0 not;
// answers that, or -1 when no dialog could run.
int16_t RunQuery(int16_t table, RememberedCriteria* remembered, bool freeAfter, bool inSelection);

// Query by form: the table's input form shown to take search values (an operator prefix and a
// value in each field, a Boolean field's choice); accepted, the lines they make run as the query.
// Sets OK: 1 performed, 0 cancelled or nothing typed; answers that, or -1 when the table has no form.
int16_t RunQueryByForm(int16_t table);

// The user environment's query item: the editor over the table's criteria kept from the last time.
int16_t RunQueryEditorForTable(int16_t table);
// The query commands given no criteria (installed for them): a fresh editor each time.
int16_t RunQueryEditorForCommand(int16_t table, bool inSelection);
