// HostState: the host layer's mutable state in one record, reached through CurrentHostState(). The record is
// made on first use, since other files' static initialisers already bind libraries and make GDI objects, and it
// is never destroyed: objects that destructors release at exit still find their tables in it. Most of it is the
// host's tables of live objects, whose owners in every folder release them, and caches made once; a reset keeps
// those and puts back only the settings a program or a test changes (the clock, the keyboard layout, the event
// log's outputs).
#pragma once

#include <cairo.h>
#include <locale.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/host/HostGdiTypes.h"
#include "platform/host/HostStopSignals.h"
#include "platform/host/HostWaitPoint.h"

struct GdiObject;
struct HostIcon;
struct HostModule;
struct HostFiberRecord;
struct UCollator;

struct HostCollatorCloser {
  void operator()(UCollator* collator) const;
};

// What the program's start chose or read once, and the caches made at the first use; a reset keeps it.
struct HostStartedState {
  uint64_t clockStart = 0;            // the monotonic clock at the first reading: nanoseconds count from it
  bool commandLineRead = false;
  std::string commandLine;
  locale_t utf8Locale = locale_t(0);
  std::string windowsFolder;          // HostSetWindowsFolder
  std::string serialRoot;             // SetHostSerialRoot
  std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*> faces;  // family, bold, italic
  std::map<std::pair<int32_t, uint32_t>, std::unique_ptr<UCollator, HostCollatorCloser>> collators;
  int stopPipe[2] = {-1, -1};         // the stop signals' self-pipe
  HostStopProc stopProc = nullptr;
  uint32_t stopsAsked = 0;            // the stop signals answered so far
};

struct HostGdiSlotHeader;

struct HostGdiFreeList {
  std::size_t size;
  std::vector<HostGdiSlotHeader*> slots;
};

// The GDI objects, icons, metafiles and libraries alive, which their owners release.
struct HostObjectsState {
  std::vector<HostGdiFreeList> gdiFreeLists;
  GdiObject* gdiStock[DEFAULT_GUI_FONT + 1] = {};
  uint32_t nextGdiSerial = 1;
  std::unordered_set<GdiBitmap*> separateDibs;
  std::unordered_set<const HostIcon*> icons;
  std::unordered_set<const HostMetafile*> metafiles;
  std::unordered_set<const HostWinMetafile*> winMetafiles;
  std::map<std::string, HostModule*> libraries;  // loaded by path
  HostModule* programModule = nullptr;
  HostModule* systemModule = nullptr;
  std::vector<pid_t> forgottenChildren;  // started without a handle kept: reaped at the next start
};

struct HostWatch {
  int fFd;
  short fEvents;
  HostDescriptorProc fProc;
  void* fData;
};

// The fibers, the descriptors the wait point watches, and the buffers drawing reuses from call to call.
// A fiber stack kept mapped, guard page and all, for the next fiber asking the same size.
struct HostKeptStack {
  void* top = nullptr;
  size_t mappedSize = 0;
  size_t askedSize = 0;
};

struct HostRunState {
  HostFiberRecord* currentFiber = nullptr;
  std::vector<HostKeptStack> keptStacks;
  bool keptStacksReleased = false;  // the program is ending: stacks are unmapped at once
  bool keptStacksRegistered = false;
  HostFiberRecord* switchingFrom = nullptr;  // the fiber whose continuation the next resume hands over
  std::vector<HostWatch> watches;
  std::vector<uint32_t> copyBuffer;
  std::vector<char16_t> wideBuffer;
  std::vector<cairo_glyph_t> glyphBuffer;
  std::vector<int> advanceBuffer;
};

constexpr int kHostLayoutNameLength = 8;

struct HostEventLogOutputs {
  bool custom = false;
  std::string syslogSocket;
  std::string file;
};

// What a program or a test sets and a reset puts back.
struct HostSettingsState {
  bool manualClock = false;
  uint64_t manualNanoseconds = 0;
  char activeLayout[kHostLayoutNameLength + 1] = "00000409";
  HostEventLogOutputs eventLog;
};

struct HostState {
  HostStartedState started;
  HostObjectsState objects;
  HostRunState run;
  HostSettingsState settings;
};

HostState& CurrentHostState();

void ResetHostState();
