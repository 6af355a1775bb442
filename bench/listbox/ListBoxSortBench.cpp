// ListBoxSortBench: a list box's grid (the running form's, whose selection lives in its array) over a long-integer key with 1,000 distinct values, a text key of
// lower-case words, a row number and its selection array, at 10^3, 10^5 and 10^6 rows, in a language
// process with the call-back's variables. It prints, per size: the grid sorted by the two keys (the
// language's linked-array sort; every bound array follows) beside std::stable_sort of the same rows
// as structs; whether both gave the same order of row numbers (the sort must keep equal keys in their
// order); and a scroll step of the pane with its redraw near the end of the rows. Medians of three
// runs, printed with the load of the machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "language/callback/CallBackHooks.h"
#include "language/core/ArrayValues.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VFormGridView.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int kRuns = 3;

struct Row {
  int32_t key;
  std::string name;
  int32_t id;
};

double Median(std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

double LoadAverage() {
  double load = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Name(unsigned char out[32], const char* name) {
  out[0] = uint8_t(std::strlen(name));
  std::memcpy(out + 1, name, out[0]);
}

// The rows written into the process's arrays "keys", "names" and "ids"; "chosen" gets every tenth row.
void Store(const std::vector<Row>& rows) {
  const int32_t n = int32_t(rows.size());
  LangValue keys, names, ids, chosen;
  DeclareArray(keys, kLangLongArray, n, true, 0, true);
  DeclareArray(names, kLangTextArray, n, true, 0, true);
  DeclareArray(ids, kLangLongArray, n, true, 0, true);
  DeclareArray(chosen, kLangBooleanArray, n, true, 0, true);
  VStr<31> text;
  for (int32_t i = 1; i <= n; ++i) {
    const Row& r = rows[size_t(i - 1)];
    VEngine::SetArrayLong(keys, i, r.key);
    VEngine::SetArrayLong(ids, i, r.id);
    text.FromCString(r.name.c_str(), kCharSetMac);
    VEngine::SetArrayText(names, i, text);
    if (i % 10 == 0) SetBooleanElement(chosen, i, true);
  }
  unsigned char name[32];
  for (auto [array, label] : {std::pair{&keys, "keys"}, {&names, "names"}, {&ids, "ids"}, {&chosen, "chosen"}}) {
    Name(name, label);
    SetVariableValue(nullptr, kScopeProcess, name, *array);
  }
}

std::vector<int32_t> StoredIds() {
  unsigned char name[32];
  Name(name, "ids");
  LangValue ids;
  std::vector<int32_t> out;
  if (!ReadVariable(nullptr, kScopeProcess, name, ids)) return out;
  for (int32_t i = 1; i <= ids.array.count; ++i) out.push_back(VEngine::GetArrayLong(ids, i));
  return out;
}

std::vector<Row> MakeRows(int32_t n) {
  std::mt19937 random{static_cast<uint32_t>(n)};
  std::vector<Row> rows(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    Row& r = rows[size_t(i)];
    r.key = int32_t(random() % 1000);
    r.name.assign(1 + random() % 3, 'a');
    for (char& c : r.name) c = char('a' + random() % 6);
    r.id = i + 1;
  }
  return rows;
}

void MeasureSize(int32_t n) {
  const std::vector<Row> rows = MakeRows(n);
  // std::stable_sort of the rows as structs, by the key and then the name.
  std::vector<double> ours, theirs, scroll;
  std::vector<int32_t> expected;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<Row> copy = rows;
    const auto start = std::chrono::steady_clock::now();
    std::stable_sort(copy.begin(), copy.end(),
                     [](const Row& a, const Row& b) { return a.key != b.key ? a.key < b.key : a.name < b.name; });
    theirs.push_back(Seconds(start));
    if (run == 0)
      for (const Row& r : copy) expected.push_back(r.id);
  }
  const VRect place(0, 0, kWidth, kHeight);
  VFormGridView grid(nullptr, &place, nullptr);
  for (const char* array : {"keys", "names", "ids"}) {
    VStr<31> text;
    text.FromCString(array, kCharSetMac);
    grid.AppendBoundColumn(text, text);
  }
  VStr<31> chosen;
  chosen.FromCString("chosen", kCharSetMac);
  grid.BindListBoxVariable(chosen);
  bool same = true;
  for (int run = 0; run < kRuns; ++run) {
    Store(rows);
    grid.SyncRowCount();
    const auto start = std::chrono::steady_clock::now();
    grid.SortByColumns({1, 2}, {1, 1}, true);
    ours.push_back(Seconds(start));
    same = same && StoredIds() == expected;
  }
  // Scrolling near the end: one step of ten rows and the redraw of the pane.
  VCellScrolledView* cells = grid.GetCellsPane();
  VOffscreenPainter painter(kWidth, kHeight, 32);
  const int32_t top = grid.GetRowTop(std::max(1, n - 400), true);
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < 20; ++step) {
      const int32_t y = top + step * grid.RowScrollAmount(cells, 10);
      cells->SetScrollPosition(0, y);
      painter.PushOrigin(0, -y);
      cells->DrawCells(painter, nullptr);
      painter.PopOrigin();
    }
    scroll.push_back(Seconds(start) / 20);
  }
  const double sorted = Median(ours), peer = Median(theirs);
  std::printf("%9d rows  grid sort %9.2f ms  std::stable_sort %9.2f ms  ratio %6.2f  same order %s  scroll step %6.2f ms"
              "  load %.2f\n",
              n, sorted * 1e3, peer * 1e3, sorted / peer, same ? "yes" : "NO", Median(scroll) * 1e3, LoadAverage());
}

void Body() {
  taskuser* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
  record->fProcessNumber = CurrentProcessNumber();
  record->fInactive = 0;
  gCurrentTaskUser = record;
  {
    LanguageTaskScope scope;
    for (int32_t n : {1000, 100000, 1000000}) MeasureSize(n);
  }
  gCurrentTaskUser = nullptr;
  delete record;
}

}  // namespace

int main() {
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallLanguageCoreHooks();
  InstallCallBackHooks();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  InitSchedulerSettings();
  const int16_t n = CreateProcessFiber(Body, 4, 1024 * 1024, true);
  while (ProcessIsAlive(n)) RunSchedulerPass(false);
  DisposeSchedulerTables();
  DisposeTaskUserList();
  StopToolbox();
  return 0;
}
