// PortingState: the porting layer's tables, gathered in named records and reached through
// CurrentPortingState(). Most records own what they hold (windows, menus, open files, resource
// files, serial channels, offscreen worlds), so ResetPortingState disposes of it through the
// layer's own calls rather than by dropping the records: a test fixture calls it between tests
// for a layer as a program finds it after its start. The record is made on first use, because
// other files' static initialisers already allocate handles.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/DisplayClipboard.h"
#include "platform/host/HostGdiTypes.h"
#include "platform/host/HostSerialLines.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFileTypes.h"
#include "platform/porting/TbFontNumbers.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbOpenFiles.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbPortDrawing.h"
#include "platform/porting/TbResourceChain.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbScreenDevices.h"
#include "platform/porting/TbTraps.h"
#include "platform/porting/TbWindows.h"
#include "platform/porting/TbWriteFaults.h"

struct TbMasterRecord;
class TbNativeMenuTracker;

// A screen device with the master pointer its handle names; kept in a deque, whose elements never move.
struct TbScreenDevice {
  TbGDevice record{};
  TbGDevice* master = &record;
};

struct TbTrapEntry {
  TbTrapRoutine own;
  TbTrapRoutine installed;
};

// What the program's start and the folders above hand over, and the caches made once; a reset keeps it.
struct PortingStartedState {
  const uint8_t* moduleImage = nullptr;           // the program's own resources, linked in
  uint32_t moduleImageSize = 0;
  const TbFileTypeEntry* fileTypes = nullptr;     // the program's file-type table
  std::vector<std::string> launchFiles;           // the documents the program was started with
  TbPictureDrawProc pictureDrawProc = nullptr;    // installed by the graphics
  TbQuickTimeDrawProc quickTimeDrawProc = nullptr;
  TbScrapPictureConverters scrapPictures{nullptr, nullptr};  // installed by the graphics
  std::map<uint16_t, TbTrapEntry> traps;          // the layer's own routines and what the scheduler put in
  std::map<int16_t, int32_t> layerOptions;        // TbLayerOption
  std::map<int16_t, std::string> layerTextOptions;  // TbLayerTextOption
  std::deque<TbScreenDevice> screenDevices;       // followed from the display's screens at every call
  HDC nullPortContext = nullptr;                  // made on first use
  iconv_t macToUnicode = iconv_t(-1);             // one conversion kept open, made on first use
  bool macToUnicodeOpened = false;
  TbFontTable fonts;                              // listed from the installed families at the first question
};

// The handles' heap. Its blocks belong to their callers in every folder, so a reset leaves them,
// the budget and the low-memory procedure as they are and clears only the last error.
struct TbHeapState {
  TbOSErr lastError = kTbNoErr;
  TbLowMemoryProc lowMemoryProc = nullptr;
  bool inLowMemoryProc = false;
  TbMasterRecord* growing = nullptr;  // the block being resized while the low-memory procedure runs
  int64_t budget = 0;                 // Q9_MEMORY_BUDGET, or 0 for none
  int64_t inUse = 0;
  TbMasterRecord* freeRecords = nullptr;
  std::vector<TbMasterRecord*> chunks;       // in the order they were made, which purging follows
  std::vector<uintptr_t> chunksByAddress;    // the same, sorted, for telling a record's address
  std::unordered_set<const void*> pointers;  // the live plain pointers, so that a forged one is never read
  char emptyBlock[1] = {0};           // the data of every handle of size 0
  bool checking = false;              // the heap is checked at every allocation and disposal
  bool damageReported = false;        // reported once until the heap is whole again

  TbHeapState();
};

constexpr int16_t kTbFirstFileRefNum = 2;

// The open files by reference number, and what the resource files share with them.
struct TbFileState {
  std::map<int16_t, TbOpenFile> files;
  int16_t next = kTbFirstFileRefNum;
  TbWriteFaultProc writeFault = nullptr;
  void* writeFaultData = nullptr;
  // A folder's id names a real folder and holds nothing, and the file specs made before (the
  // program's own folders) keep naming it, so a reset keeps these.
  std::map<std::string, int32_t> folderIds;  // a real folder's path to its id
  std::vector<std::string> folderPaths;      // by id, from the first one handed out
  std::vector<int32_t> workingFolders;       // folder ids by working-folder reference, first one first
};

struct TbActivateNote {
  uint32_t windowRef;
  bool activate;
};

// The window list, front first, and what is waiting to be told to the windows. Window reference
// numbers count up across a reset, so that a stale number never names a new window.
struct TbWindowListState {
  TbWindowPtr list = nullptr;
  TbWindowPtr active = nullptr;
  uint32_t nextWindowRef = 1;
  std::deque<TbActivateNote> activateNotes;
  std::vector<TbDialogRecord*> dialogs;
  TbStr255 alertTexts[4] = {};        // ^0 to ^3
  int32_t lastMainFrameId = 0;        // main frame ids are never given twice either
  int32_t mainFrameId = 0;
  TbMainFrameRecord* mainFrame = nullptr;
};

struct TbNativeMenuRecord {
  std::vector<TbNativeMenuItem> items;
  bool bar = false;
};

struct TbNativeBarWindow {
  HWND window;
  TbNativeMenu bar = nullptr;
  TbMenuMessageProc proc = TbDefaultMenuMessageProc;
};

// The classic menus' bar and pop-ups, the native menus and the native menu bar's band.
// A menu list: the bar's menus; the menus are their callers', the list only names them.
struct TbMenuListRecord {
  std::vector<TbMenuHandle> bar;
};

struct TbMenuState {
  TbMenuListRecord ownList;                // the layer's own, current at first and never disposed
  TbMenuListRecord* current = &ownList;    // the one the menu calls act on and the band shows
  std::vector<std::unique_ptr<TbMenuListRecord>> lists;  // made by TbNewMenuList
  std::vector<TbMenuHandle> popUps;        // one for every list: a pop-up outlives no switch
  // Every menu made and not yet disposed of, so that a stale handle is refused; a reset keeps it, as
  // the menus outlive the lists.
  std::unordered_set<TbMenuRecord*> liveMenus;
  int32_t barDrawCount = 0;
  std::vector<std::unique_ptr<TbNativeMenuRecord>> nativeMenus;
  TbWindowPtr trackedWindow = nullptr;
  TbNativeMenuTracker* tracker = nullptr;  // lives on the stack of the loop that tracks
  std::vector<TbNativeBarWindow> barWindows;
  HWND shownBarWindow = nullptr;      // whose bar the band shows
  HWND band = nullptr;
  int16_t hilitedTitle = 0;
  bool trackingBar = false;
  std::vector<TbRect> titles;         // global, one per title
  // The classic bar as the band shows it: a bar of native menus made again at each drawing, owned by
  // a window of its own that is never shown, and the choice each identifier stands for.
  HWND classicOwner = nullptr;
  TbNativeMenu classicBar = nullptr;
  std::vector<TbNativeMenu> classicMenus;
  std::vector<int32_t> classicChoices;  // identifier n: (menu id << 16) | item
  HWND barBeforeClassic = nullptr;      // whose bar the band showed before the classic one
  bool barHidden = false;               // a method took the bar away: the band shows none
};

// Ports: the current one, the drawing state of each, and the offscreen worlds.
struct TbPortState {
  TbPort* current = nullptr;
  std::unordered_map<TbPort*, TbPortDrawing> drawings;
  std::vector<TbGWorldPtr> worlds;
  bool hiliteSet = false;             // unset: the system's highlight colour
  TbRGBColor hilite{};
  // The text-edit records' layout context: only fonts are cached in it, so a reset keeps it.
  std::shared_ptr<void> textLayoutContext;
  std::vector<std::string> textLayoutBytes;  // the UTF-8 form of each Macintosh byte, made once
};

struct TbSerialChannel {
  enum class Status : uint8_t { kClosed, kOpen, kFailed };
  int16_t channel = 0;
  Status state = Status::kClosed;
  int fd = -1;
  int32_t code = 0;
  int32_t settings = 0;
  HostLineErrorCounts cleared;        // the error counts when the flags were last read
};

struct TbSerialErrorTriple {
  int32_t code = 0;
  int32_t systemError = 0;
  const char* place = nullptr;
};

// Input, the clipboard, the serial channels and the odd settings of the toolbox calls.
struct TbDeviceState {
  std::deque<TbEventRecord> events;
  TbInputInterceptor inputInterceptor = nullptr;
  TbScreenResizeHandler screenResizeHandler = nullptr;
  TbHandle scrapHandle = nullptr;
  TbScrapStuff scrapInfo{0, nullptr, 0, 1, nullptr};
  bool scrapShareKnown = false;       // scrapShared is what the screen's clipboard held at scrapSeenChanges
  uint32_t scrapSeenChanges = 0;      // its change count when it was last read or written
  std::string scrapShared;            // its text, as the scrap last put or took it
  std::vector<DisplayClipboardItem> scrapSharedItems;  // and its other types, likewise
  std::list<TbSerialChannel> serialChannels;
  TbSerialErrorTriple serialTriple;
  int32_t serialReadPatience = 5000;  // milliseconds a read waits for the next byte
  int32_t randomSeed = 0;             // 0: drawn from the clock at the first number
  TbIntlDateSettings intlDateSettings;
  std::string lastDebugStr;
  int32_t debugStrCount = 0;
  bool echoDebugStr = false;          // Q9_DEBUGSTR=1, read at start
};

struct PortingState {
  PortingStartedState started;
  TbHeapState heap;
  TbResourceState resources;
  TbFileState files;
  TbWindowListState windows;
  TbMenuState menus;
  TbPortState ports;
  TbDeviceState devices;

  PortingState();
  ~PortingState();
};

// Inline: every handle operation reaches the heap through it several times.
[[gnu::always_inline]] inline PortingState& CurrentPortingState() {
  static PortingState state;
  return state;
}

// Disposes of every window, dialog, offscreen world, native menu, resource file, open file and
// serial channel, empties the queues, the lists and the clipboard, and puts every setting back to
// its first value; keeps what the program's start set (started), the heap's blocks and the program's
// own module resources, left open and current. Not while a menu is tracked.
void ResetPortingState();
