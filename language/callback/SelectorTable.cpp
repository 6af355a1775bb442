// SelectorTable: one array of services per program, indexed by the selector. A number the table
// accepts without a service does nothing; one of the no-service lists answers -1, as a number no
// family serves does.
#include "language/callback/SelectorTable.h"

#include <array>

#include "language/callback/CallBackState.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// Both ends belong to the range, so a single number is written twice, as {133, 133}.
struct NumberRange {
  int16_t first;
  int16_t last;
};

// Without a service in the client.
constexpr NumberRange kClientNoService[] = {
    {33, 35},   {37, 38},   {98, 99},   {106, 111}, {123, 124}, {133, 133}, {137, 142}, {152, 152},
    {160, 160}, {187, 199}, {265, 299}, {364, 378}, {386, 391}, {404, 404}, {435, 435}, {443, 444},
    {450, 499}, {540, 549}, {568, 569}, {580, 580},
};

// Client services that the server does not have.
constexpr NumberRange kClientOnly[] = {
    {21, 22},   {32, 32},   {46, 46},   {48, 49},   {65, 65},   {100, 103}, {127, 127}, {132, 132},
    {423, 423}, {436, 436}, {440, 440}, {519, 522}, {526, 527}, {530, 530},
};

// Accepted with nothing to do; in the server also 402, 415 and 601.
constexpr NumberRange kReserved[] = {
    {39, 39},   {52, 55},   {58, 59},   {62, 63},   {70, 72},   {77, 79},   {154, 155}, {181, 182},
    {304, 304}, {344, 345}, {555, 555}, {583, 583},
};
// Kept apart from kReserved because the client's slots for these numbers keep whatever service a
// family's row gave them.
constexpr NumberRange kServerReserved[] = {{402, 402}, {415, 415}, {601, 601}};

// A real function and not null: the look-up then finds a service, and calling it leaves the block
// untouched, while null means that the number has none.
void NothingToDo(int16_t, EngineBlock&) {}

template <size_t N>
bool InRanges(const NumberRange (&ranges)[N], int16_t number) {
  for (const NumberRange& r : ranges)
    if (number >= r.first && number <= r.last) return true;
  return false;
}

// A number outside 1 to kLastSelector is dropped before it can index the arrays. A kBoth row
// passes both side tests and fills both arrays; where two rows give the same number for the same
// side, the later one stays.
void Add(SelectorTables& t, std::span<const SelectorRow> rows) {
  for (const SelectorRow& row : rows) {
    if (row.number < 1 || row.number > kLastSelector) continue;
    if (row.side != SelectorSide::kServer) t.client[size_t(row.number)] = row.service;
    if (row.side != SelectorSide::kClient) t.server[size_t(row.number)] = row.service;
  }
}

// The families' rows go in first and the number lists are laid over them, so a list wins over a
// row. With the order reversed, a kBoth row could bring back a service that a list had taken away.
SelectorTables Build() {
  SelectorTables t;
  for (auto rows : {RecordSelectorRows(), StructureSelectorRows(), ProcessSelectorRows(), LanguageSelectorRows(),
                    LanguageCallSelectorRows(), PrinterSelectorRows(), ServerSortQuerySelectorRows(),
                    ServerRelateSelectorRows(), ClientRelateSelectorRows(), ToolboxSelectorRows(), SelectionRequestSelectorRows(),
                    SubrecordSelectorRows(), FieldMenuSelectorRows(), PopupListSelectorRows(), StructureServiceSelectorRows(),
                    TableCreationSelectorRows(), ServerFileSelectorRows(), ServerConnectionSelectorRows(),
                    PluginServerDataSelectorRows(), QuickReportSelectorRows(), ProgramSelectorRows(),
                    HandleSelectorRows(), MethodListSelectorRows(), SystemServiceSelectorRows(), DesktopSelectorRows(),
                    WindowServiceSelectorRows(), PluginAreaSelectorRows(), KeyboardMappingSelectorRows(),
                    DialogSelectorRows(), BackupSelectorRows(), NotifierSelectorRows(),
                    StructureListSelectorRows(), StructureFileSelectorRows()})
    Add(t, rows);
  // For 33 the client's slot becomes null and the server's keeps its row; for 402 the server's
  // slot does nothing and the client's keeps its row; for 519 the server's slot becomes null.
  for (int16_t n = 1; n <= kLastSelector; ++n) {
    if (InRanges(kReserved, n)) t.client[size_t(n)] = t.server[size_t(n)] = NothingToDo;
    if (InRanges(kServerReserved, n)) t.server[size_t(n)] = NothingToDo;
    if (InRanges(kClientNoService, n)) t.client[size_t(n)] = nullptr;
    if (InRanges(kClientOnly, n)) t.server[size_t(n)] = nullptr;
  }
  t.built = true;
  return t;
}

const SelectorTables& TheSelectorTables() {
  // The flag is stored with the arrays in the call-back state, so tables whose flag is false are
  // built whole before a look-up reads them.
  SelectorTables& tables = TheCallBackState().selectorTables;
  if (!tables.built) tables = Build();
  return tables;
}

}  // namespace

// The range is tested before the tables are touched, so a number such as 0 or -1 gets null without
// causing a build or indexing outside the arrays.
SelectorService FindSelectorService(int16_t number, bool server) {
  if (number < 1 || number > kLastSelector) return nullptr;
  const SelectorTables& t = TheSelectorTables();
  return (server ? t.server : t.client)[size_t(number)];
}
