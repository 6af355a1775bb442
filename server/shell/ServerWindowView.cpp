// ServerWindowView: the layout is fixed rows in the window's content: three information lines in
// two columns, the counters, the two gauges, then the task list. Each text is drawn over an erased
// band of its own, so a refresh that changes one number redraws only what the window shows anyway.
#include "server/shell/ServerWindowView.h"

#include <algorithm>
#include <cstdio>

#include "app/network/NetworkOptions.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "server/engine/EngineStatistics.h"
#include "server/index/CachePool.h"
#include "server/index/CacheWriter.h"
#include "server/index/Journal.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/ServerShellCodes.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int16_t kLineHeight = 16;
constexpr int16_t kMargin = 10;
constexpr int16_t kSecondColumn = 350;
constexpr int16_t kInfoTop = 4;
constexpr int16_t kCountersTop = 60;
constexpr int16_t kGaugesTop = 86;
constexpr int16_t kGaugeLeft = 110;
constexpr int16_t kGaugeWidth = 300;
constexpr int16_t kGaugeHeight = 12;
constexpr int16_t kTasksTop = 174;
// Entries 1 to 3 get no line of their own in the task list; their ticks still count in the
// activity gauge.
constexpr int16_t kFirstClientEntry = 4;
constexpr TbRGBColor kBlack{0, 0, 0};
constexpr TbRGBColor kGaugeColor{0x2000, 0x6000, 0xC000};
constexpr TbRGBColor kSelectionColor{0xC000, 0xD800, 0xFFFF};
constexpr TbRGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Keeps the final slash, so "/db/main.x" gives "/db/", and cutting that many characters off a path
// leaves the bare file name. A path with no slash gives an empty folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void DrawText(int16_t h, int16_t baseline, const std::string& text) {
  unsigned char p[256];
  // A Pascal string holds its length in its first byte, so 255 characters is the most that p can
  // take; a longer text loses its end.
  SetPString(p, text.size() > 255 ? text.substr(0, 255) : text);
  TbMoveTo(h, baseline);
  TbDrawString(p);
}

// One band of text: erased, then the text at its baseline.
void DrawBand(int16_t top, int16_t left, int16_t right, const std::string& text) {
  // The erase uses the current background colour, so a caller colours a band by setting that
  // colour first. The baseline falls 4 pixels above the band's bottom.
  const TbRect band{top, left, int16_t(top + kLineHeight), right};
  TbEraseRect(&band);
  DrawText(int16_t(left + 2), int16_t(top + kLineHeight - 4), text);
}

std::string Percent(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f %%", value);
  return text;
}

// `whole` is the gauge's outer frame, 12 pixels high. The label and the percentage stand in
// 16-pixel bands that begin 2 pixels above it, which centres the frame on the row.
void DrawGaugeAt(const TbRect& whole, const char* label, double percent) {
  const int16_t top = int16_t(whole.top - 2);
  DrawBand(top, kMargin, kGaugeLeft, label);
  TbRGBForeColor(&kBlack);
  TbFrameRect(&whole);
  TbRect inside{int16_t(whole.top + 1), int16_t(whole.left + 1), int16_t(whole.bottom - 1), int16_t(whole.right - 1)};
  // The bar may be shorter than at the last drawing, so the whole inside is erased before the new
  // bar is painted.
  TbEraseRect(&inside);
  const double clipped = std::clamp(percent, 0.0, 100.0);
  // A frame from 110 to 410 has an inside 298 pixels wide, so 50 % paints 149 of them. The clamp
  // keeps the bar within the frame, while the text beside it shows the figure as given.
  inside.right = int16_t(inside.left + int32_t((inside.right - inside.left) * clipped / 100.0));
  if (inside.right > inside.left) {
    TbRGBForeColor(&kGaugeColor);
    TbPaintRect(&inside);
    // Frames and texts drawn afterwards use the foreground colour, so black has to come back here.
    TbRGBForeColor(&kBlack);
  }
  DrawBand(top, int16_t(whole.right + 8), int16_t(whole.right + 80), Percent(percent));
}

void DrawGauge(int index, const char* label, double percent) { DrawGaugeAt(GaugeRect(index), label, percent); }

// The percentage beside a server window gauge ends at 490, which leaves 10 pixels before this
// button.
constexpr int16_t kShowCacheLeft = 500, kShowCacheRight = 600;
constexpr int16_t kCacheGaugesTop = 12;
// Ordered by cache kind: kind k, counted from 1, takes label k - 1. A new kind needs its label at
// the matching place.
const char* const kCacheKindLabels[kCacheKinds] = {"Records", "Index pages", "Address tables", "Index tables",
                                                   "Bit tables"};

}  // namespace

// Shortens only a path that lies directly in the structure's folder: with "/db/", "/db/a.x"
// becomes "a.x", but "/db/old/a.x" stays whole, so the reader sees that the file is elsewhere.
std::string ShownPath(const std::string& path, const std::string& structureFolder) {
  if (!path.empty() && FolderOf(path) == structureFolder) return path.substr(structureFolder.size());
  return path;
}

TbRect CountersRect() { return TbRect{kCountersTop, 0, int16_t(kCountersTop + kLineHeight), kServerWindowWidth}; }

// Rows are 24 pixels apart: gauges 0, 1 and 2 have their tops at 88, 112 and 136.
TbRect GaugeRect(int index) {
  const int16_t top = int16_t(kGaugesTop + index * (kLineHeight + 8) + 2);
  return TbRect{top, kGaugeLeft, int16_t(top + kGaugeHeight), int16_t(kGaugeLeft + kGaugeWidth)};
}

TbRect TaskLineRect(size_t index) {
  const int16_t top = int16_t(kTasksTop + kLineHeight * int16_t(index + 1));
  return TbRect{top, 0, int16_t(top + kLineHeight), kServerWindowWidth};
}

void RefreshServerInformation(ServerWindowFigures& f) {
  f.databaseOpen = gDatabase.databaseOpen;
  int64_t memory[kTbMemoryFigureCount];
  TbMemoryFigures(memory);
  f.memoryKilobytes = memory[0] / 1024;
  // Every database field is reset before the early return, so figures used again after a close
  // don't keep the old names, port or cache size.
  f.database.clear();
  f.dataFile.clear();
  f.journal.clear();
  f.port = 0;
  f.cacheKilobytes = 0;
  f.cacheFlushShown = false;
  if (!f.databaseOpen) return;
  const std::string structure = NativePathOf(gDatabase.structureSpec);
  const std::string folder = FolderOf(structure);
  f.database = ShownPath(structure, folder);
  f.dataFile = ShownPath(NativePathOf(gDatabase.dataFileSpec), folder);
  const JournalState journal = CurrentJournalState();
  if (journal.inUse) f.journal = ShownPath(journal.path, folder);
  f.port = GetNetworkOption(kNetOptionPort);
  f.cacheKilobytes = CachePoolSize() / 1024;
  f.cacheFlushShown = CacheFlushShown();
}

bool CacheFlushShown() {
  return gDatabase.databaseOpen && CacheIsFlushing() && ReadPseudoResourceByte(kTypeShowFlush, -1, 1) != 0;
}

// Takes each live process's pending ticks and throws them away, so that the next
// TakeServerWindowFigures measures only what was used from this point on.
void DropProcessLoads() {
  for (int16_t n = 1; n <= ProcessCount(); ++n) {
    int32_t taken = 0;
    if (LiveProcessEntry(n)) TakeProcessPendingValue(n, &taken);
  }
}

// Groups processes by peer, station and user name, in order of first appearance: if 4 and 7 belong
// to one user and 5 to another, the result is {4, 7} and {5}. A process whose user name is still
// empty matches no other and makes an entry of its own. Entries with no process record are left
// out.
std::vector<ClientUser> ClientUsers(const std::vector<int16_t>& clients) {
  std::vector<ClientUser> users;
  for (int16_t n : clients) {
    const ServerProcessRecord* p = ServerProcessOf(n);
    if (!p) continue;
    auto same = [&](const ClientUser& u) {
      return !p->userName.empty() && u.peer == p->peer && u.station == p->stationName && u.name == p->userName;
    };
    if (auto it = std::find_if(users.begin(), users.end(), same); it != users.end()) it->processes.push_back(n);
    else users.push_back({p->peer, p->stationName, p->userName, {n}});
  }
  return users;
}

// Groups the processes without taking their pending ticks, so calling it does not disturb the
// window's load figures.
int32_t ConnectedClientUsers() { return int32_t(ClientUsers(ServerClientProcesses()).size()); }

// Taking the figures uses up every live process's pending ticks, so `elapsed` must be the ticks
// since the last take or DropProcessLoads. A second call straight after would find almost no load.
// The stopping and backup fields are not set here; DrawServerWindow reads them too.
ServerWindowFigures TakeServerWindowFigures(uint32_t elapsed, bool collapsed) {
  // `elapsed` divides the activity below, and two takes can fall in the same tick.
  if (elapsed == 0) elapsed = 1;
  ServerWindowFigures f;
  RefreshServerInformation(f);
  const std::vector<int16_t> clients = ServerClientProcesses();
  for (int16_t n = 1; n <= ProcessCount(); ++n)
    if (LiveProcessEntry(n)) ++f.countTask;
  // Activity: every live process's ticks since the last take, together, against the time elapsed.
  uint64_t used = 0;
  // Indexed by process number, so slot 0 stays unused; dead entries keep a load of 0.
  std::vector<uint32_t> loads(size_t(ProcessCount()) + 1, 0);
  for (int16_t n = 1; n <= ProcessCount(); ++n) {
    if (!LiveProcessEntry(n)) continue;
    int32_t taken = 0;
    TakeProcessPendingValue(n, &taken);
    // A negative figure counts as 0, and no single process may show more than the time elapsed.
    loads[size_t(n)] = std::min(uint32_t(std::max(taken, 0)), elapsed);
    used += loads[size_t(n)];
  }
  // With 60 ticks elapsed, loads of 20 and 25 give 75 %; loads of 40 and 35 add up to 75 and are
  // cut to 60, giving 100 %.
  f.activity = double(std::min<uint64_t>(used, elapsed)) * 100.0 / double(elapsed);
  f.cacheHit = CacheHitPercent(kCacheKindAll);
  // The server is user 1, and process 0 marks a line that heads a group. The live processes from
  // entry 4 on that serve no client follow under it, unless the list is collapsed.
  f.tasks.push_back({1, 0, "Server", 0});
  for (int16_t n = kFirstClientEntry; n <= ProcessCount() && !collapsed; ++n)
    if (LiveProcessEntry(n) && std::find(clients.begin(), clients.end(), n) == clients.end())
      f.tasks.push_back({1, n, "  Process " + std::to_string(n), loads[size_t(n)]});
  const std::vector<ClientUser> users = ClientUsers(clients);
  for (int16_t n : clients)
    if (const ServerProcessRecord* p = ServerProcessOf(n)) f.requests += p->requestCount;
  f.countUser = int32_t(users.size());
  // Raised before its first use, so clients' users are numbered from 2, after the server. The
  // numbers follow the order of this take and are not a lasting identity.
  int16_t user = 1;
  for (const ClientUser& u : users) {
    ++user;
    std::string who = u.name.empty() ? "(logging in)" : u.name;
    if (!u.station.empty()) who += " on " + u.station;
    uint32_t load = 0;
    for (int16_t n : u.processes) load += loads[size_t(n)];
    // The user's line carries the sum of its processes' loads, cut to the elapsed time, so a
    // collapsed list still shows the load.
    f.tasks.push_back({user, 0, who, std::min(load, elapsed)});
    if (collapsed) continue;
    for (int16_t n : u.processes)
      f.tasks.push_back({user, n,
                         "  Process " + std::to_string(n) + ": " + std::to_string(ServerProcessOf(n)->requestCount) +
                             " requests",
                         loads[size_t(n)]});
  }
  return f;
}

// Draws into the current port and leaves it with black on white. A selection of user 0 matches no
// line, since user numbers start at 1.
void DrawServerWindow(const ServerWindowFigures& f, int16_t selectedUser, int16_t selectedProcess) {
  TbRGBForeColor(&kBlack);
  TbRGBBackColor(&kWhite);
  int16_t top = kInfoTop;
  const std::string memory = "Memory: " + std::to_string(f.memoryKilobytes) + " KB";
  if (!f.databaseOpen) {
    DrawBand(top, kMargin, kSecondColumn, "No database is open.");
    DrawBand(top, kSecondColumn, kServerWindowWidth, memory);
  } else {
    DrawBand(top, kMargin, kSecondColumn, "Database: " + f.database);
    DrawBand(top, kSecondColumn, kServerWindowWidth, "Port: " + std::to_string(f.port));
    top = int16_t(top + kLineHeight);
    DrawBand(top, kMargin, kSecondColumn, "Data file: " + f.dataFile);
    DrawBand(top, kSecondColumn, kServerWindowWidth,
             "Cache: " + std::to_string(f.cacheKilobytes) + " KB" + (f.cacheFlushShown ? ", writing" : ""));
    top = int16_t(top + kLineHeight);
    DrawBand(top, kMargin, kSecondColumn, "Journal: " + (f.journal.empty() ? std::string("none") : f.journal));
    DrawBand(top, kSecondColumn, kServerWindowWidth, memory);
  }
  const int16_t counters = CountersRect().top;
  DrawBand(counters, kMargin, 180, "Users: " + std::to_string(f.countUser));
  DrawBand(counters, 180, kSecondColumn, "Processes: " + std::to_string(f.countTask));
  DrawBand(counters, kSecondColumn, kServerWindowWidth,
           f.stopping ? std::string("Stopping") : "Requests: " + std::to_string(f.requests));
  DrawGauge(0, "Activity", f.activity);
  DrawGauge(1, "Cache hits", f.cacheHit);
  const TbRect button = ShowCacheRect();
  TbEraseRect(&button);
  TbFrameRect(&button);
  DrawText(int16_t(button.left + 14), int16_t(button.bottom - 4), "Cache...");
  // Both branches cover the same row. Without the gauge, one band across the window wipes the
  // label, frame and percentage of an earlier one, even when the text is empty.
  if (f.backupShown) {
    DrawGauge(2, "Backup", f.backupPercent);
    const TbRect gauge = GaugeRect(2);
    DrawBand(int16_t(gauge.top - 2), int16_t(gauge.right + 80), kServerWindowWidth, f.backupText);
  } else {
    DrawBand(int16_t(GaugeRect(2).top - 2), kMargin, kServerWindowWidth,
             f.backupText.empty() ? std::string() : "Backup: " + f.backupText);
  }
  const TbRect rule{int16_t(kTasksTop - 4), kMargin, int16_t(kTasksTop - 3), int16_t(kServerWindowWidth - kMargin)};
  TbPaintRect(&rule);
  DrawBand(kTasksTop, kMargin, kServerWindowWidth, "Users and processes");
  for (size_t i = 0; i < f.tasks.size(); ++i) {
    const TbRect line = TaskLineRect(i);
    // A line that would not fit whole is not drawn, and neither are those after it.
    if (line.bottom > kServerWindowHeight) break;
    const ServerTaskLine& t = f.tasks[i];
    const bool selected = t.user == selectedUser && t.process == selectedProcess;
    // Set before DrawBand because its erase paints the highlight; white is restored at once for
    // the next erases.
    TbRGBBackColor(selected ? &kSelectionColor : &kWhite);
    DrawBand(line.top, 0, kServerWindowWidth, "   " + t.text);
    TbRGBBackColor(&kWhite);
  }
  const size_t shown = f.tasks.size();
  // Clears what a longer list left below the last line. When the list fills the window, the
  // rectangle is empty and nothing is erased.
  const TbRect rest{TaskLineRect(shown).top, 0, kServerWindowHeight, kServerWindowWidth};
  if (rest.top < rest.bottom) TbEraseRect(&rest);
}

const ServerTaskLine* TaskLineAt(const ServerWindowFigures& f, TbPoint local) {
  for (size_t i = 0; i < f.tasks.size(); ++i) {
    const TbRect r = TaskLineRect(i);
    if (local.v >= r.top && local.v < r.bottom && local.h >= r.left && local.h < r.right) return &f.tasks[i];
  }
  return nullptr;
}

// Derived from the cache hits gauge, 3 pixels taller on each side (109 to 127), so the button
// moves with that row. Drawing and hit testing both use this rectangle.
TbRect ShowCacheRect() {
  const TbRect gauge = GaugeRect(1);
  return TbRect{int16_t(gauge.top - 3), kShowCacheLeft, int16_t(gauge.bottom + 3), kShowCacheRight};
}

bool ShowCacheAt(TbPoint local) {
  const TbRect r = ShowCacheRect();
  return TbPtInRect(local, &r);
}

CacheWindowFigures TakeCacheWindowFigures() {
  CacheWindowFigures f;
  // Kinds count from 1 and the array from 0; CacheGaugeRect and DrawCacheWindow keep to the same
  // shift.
  for (int16_t kind = 1; kind <= kCacheKinds; ++kind) f.cacheHit[kind - 1] = CacheHitPercent(EngineCacheKind(kind));
  return f;
}

// Takes a kind, not an index: kind 1 has its top at 14 and kind 2 at 38. The left edge matches the
// server window's gauges because DrawGaugeAt fits the label between kMargin and kGaugeLeft.
TbRect CacheGaugeRect(int kind) {
  const int16_t top = int16_t(kCacheGaugesTop + (kind - 1) * (kLineHeight + 8) + 2);
  return TbRect{top, kGaugeLeft, int16_t(top + kGaugeHeight), int16_t(kGaugeLeft + kGaugeWidth)};
}

void DrawCacheWindow(const CacheWindowFigures& f) {
  TbRGBForeColor(&kBlack);
  TbRGBBackColor(&kWhite);
  for (int kind = 1; kind <= kCacheKinds; ++kind)
    DrawGaugeAt(CacheGaugeRect(kind), kCacheKindLabels[kind - 1], f.cacheHit[kind - 1]);
}
