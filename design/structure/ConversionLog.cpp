// ConversionLog: the file takes every line the limit lets through, in the system's character set with
// CR LF; the buffer, which feeds the panel, stops at 255 lines and a "..." so that a long report
// cannot grow it without end. The panel is drawn at once on each change: the operation it reports
// runs without giving events a turn.
#include "design/structure/ConversionLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbWindows.h"
#include "design/structure/StructureState.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/ByteBuffer.h"

namespace {

// Reports through the one ConversionLogState in the current structure's state, which the file, the
// buffer and the panel share. BeginConversionReport has to come first, because OpenConversionLog
// takes its folder from the database stored there. WriteConversionLine then counts each line and
// passes it to the buffer and to the open file, either of which may be absent. The panel does not
// depend on the file, and it is handed the buffer to show on each update.
constexpr unsigned char kReturn = 13, kLineFeed = 10;
constexpr char kHeadingSeparator[] = " - ";
constexpr char kMoreLines[] = "...";
constexpr int16_t kPanelWindowType = 5;

ConversionLogState& Log() { return CurrentStructureState().conversionLog; }

bool WriteToLog(const void* bytes, int32_t count) {
  // The count goes in and the number of bytes written comes back in the same variable, so a short
  // write without an error code still counts as a failure.
  int32_t written = count;
  return TbFSWrite(Log().fileRef, &written, bytes) == 0 && written == count;
}

// The text in the system's set, cut at a character's start so that no character is split.
std::string NativeLine(const unsigned char* text) {
  // Four bytes for each character a Pascal string can hold, and the closing zero.
  char native[4 * 256 + 1];
  if (!TbTextToNativeEx(text, native, sizeof native)) return {};
  std::string line(native);
  if (line.size() > size_t(kConversionFileLineBytes)) {
    // In UTF-8 a byte of the form 10xxxxxx continues a character. With a two-byte character at 252
    // and 253 the cut starts at 253, finds a continuation byte, steps back to 252 and drops the
    // whole character.
    size_t cut = kConversionFileLineBytes;
    while (cut > 0 && (uint8_t(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
  }
  return line;
}

void WriteNativeLine(const std::string& line) {
  const unsigned char end[2] = {kReturn, kLineFeed};
  // An empty line writes just its CR LF; when the text itself fails, the line end is left out too.
  if (line.empty() || WriteToLog(line.data(), int32_t(line.size()))) WriteToLog(end, 2);
}

std::string TimeText(uint32_t seconds) {
  TbDateTimeRec date{};
  TbSecondsToDate(seconds, &date);
  const char separator = char(TbGetIntlDateSettings().timeSeparator);
  char text[32];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", date.hour, separator, date.minute, separator, date.second);
  return text;
}

void WriteHeading() {
  unsigned char heading[256], date[256];
  GetIndexedString(heading, kConversionLogTexts, kConversionLogHeadingItem);
  uint32_t now = 0;
  TbGetDateTime(&now);
  TbDateString(now, kTbLongDate, date);
  const TbFileSpec& database = Log().database;
  // The byte limit applies to each converted part, not to the joined heading line.
  std::string line = NativeLine(heading);
  line += NativeLine(database.name);
  line += kHeadingSeparator;
  line += NativeLine(date) + " " + TimeText(now);
  WriteNativeLine({});
  WriteNativeLine({});
  WriteNativeLine(line);
  WriteNativeLine({});
}

void AppendToBuffer(const unsigned char* text, int32_t length) {
  ByteBuffer* buffer = Log().buffer;
  WriteBufferBytes(buffer, text, length);
  WriteBufferByte(buffer, kReturn);
}

// The panel's window drawn now, as its update event would draw it.
void DrawPanel(DialogContext* panel) {
  TbWindowPtr window = GetDialogWindow(panel);
  if (!window) return;
  // The update event is made here and dispatched directly, so the drawing does not wait for an
  // event loop.
  TbEventRecord update{kTbUpdateEvt, TbWindowToMessage(window), 0, TbPoint{0, 0}, 0};
  unsigned char object[32] = {0};
  bool done = false;
  DispatchDialogEvent(panel, &update, object, &done, nullptr);
}

}  // namespace

// The file and the panel are not touched, so a log that is already open goes on receiving lines.
void BeginConversionReport(const TbFileSpec& database, ByteBuffer* buffer, int32_t limit) {
  ConversionLogState& log = Log();
  log.database = database;
  log.buffer = buffer;
  log.limit = std::max<int32_t>(limit, 0);
  log.lines = 0;
  log.truncated = false;
}

bool ConversionReportTruncated() { return Log().truncated; }

bool OpenConversionLog() {
  ConversionLogState& log = Log();
  // A second call while the log is open succeeds without writing another heading.
  if (log.fileRef != 0) return true;
  if (log.database.name[0] == 0) return false;  // no database, no folder to write beside
  unsigned char name[256];
  GetIndexedString(name, kConversionLogTexts, kConversionLogNameItem);
  TbFileSpec spec{};
  if (name[0] == 0) return false;
  const TbOSErr made = TbMakeFileSpec(log.database.vRefNum, log.database.parID, name, &spec);
  // File not found is the normal answer for a first report: the specification is usable and the
  // file is created next.
  if (made != 0 && made != kTbFnfErr) return false;
  TbCreateFileSpec(&spec, kConversionLogCreator, kConversionLogType, 0);  // it may exist already
  int16_t ref = 0;
  if (TbOpenDataFork(&spec, kTbFsRdWrPerm, &ref) != 0) return false;
  // The position moves to the end before anything is written; otherwise the heading would
  // overwrite the earlier reports.
  if (TbSetFPos(ref, kTbFsFromLEOF, 0) != 0) {
    TbCloseFile(ref);
    return false;
  }
  // This has to be set before WriteHeading, which writes through the state's fileRef.
  log.fileRef = ref;
  WriteHeading();
  return true;
}

void WriteConversionLine(const unsigned char* text) {
  ConversionLogState& log = Log();
  // The count stays at INT32_MAX instead of overflowing.
  const int32_t n = log.lines == INT32_MAX ? INT32_MAX : log.lines + 1;
  log.lines = n;
  unsigned char replacement[256];
  bool replacing = false;
  if (log.limit > 0 && n > log.limit) {
    if (n > log.limit + 1) return;
    GetIndexedString(replacement, kConversionMessages, kConversionTruncatedItem);
    text = replacement;
    replacing = true;
    log.truncated = true;
  }
  if (log.buffer) {
    if (replacing || n < kConversionBufferLines) AppendToBuffer(text + 1, text[0]);
    else if (n == kConversionBufferLines) AppendToBuffer(reinterpret_cast<const unsigned char*>(kMoreLines), 3);
  }
  if (log.fileRef != 0) WriteNativeLine(NativeLine(text));
}

void CloseConversionLog() {
  ConversionLogState& log = Log();
  if (log.fileRef == 0) return;
  TbCloseFile(log.fileRef);
  log.fileRef = 0;
}

bool OpenConversionPanel() {
  ConversionLogState& log = Log();
  if (log.panel) return true;
  DialogContext* context = NewDialogContext(true);
  if (!context) return false;
  TbPort* saved = TbGetPort();
  DialogContext* opened =
      OpenDialog(kConversionPanelForm, nullptr, kDialogMovableNoClose, kPanelWindowType, false, context, true);
  TbSetPort(saved);
  // When OpenDialog fails the context still belongs to this function, which discards it.
  if (!opened) {
    DiscardDialogContext(context);
    return false;
  }
  // A dialog that comes back already closed is disposed of and reported as not opened, so
  // log.panel never takes it.
  if (opened->closed) {
    CloseDialog(opened, false);
    return false;
  }
  log.panel = opened;
  DrawPanel(opened);
  return true;
}

void CloseConversionPanel() {
  ConversionLogState& log = Log();
  if (!log.panel) return;
  TbPort* saved = TbGetPort();
  CloseDialog(log.panel, false);
  log.panel = nullptr;
  TbSetPort(saved);
}

bool HasConversionPanel() { return Log().panel != nullptr; }

void UpdateConversionPanel(const unsigned char* status1, const unsigned char* status2, ByteBuffer* buffer) {
  DialogContext* panel = Log().panel;
  if (!panel) return;
  TbPort* saved = TbGetPort();
  if (status1) SetDialogVariableText(panel, "vStatus1", status1);
  if (status2) SetDialogVariableText(panel, "vStatus2", status2);
  if (buffer && GetWriteBufferPosition(buffer) > 0) {
    TbHandle used = TrimWriteBuffer(buffer);
    const int32_t size = used ? TbGetHandleSize(used) : 0;
    if (size > 0 && size <= kConversionPanelTextBytes) {
      // The variable is given a copy because the buffer goes on collecting lines. If the text is
      // too long or the memory is lacking, vErrors is not set and the rest of the update
      // continues.
      if (TbHandle copy = TbNewHandle(size)) {
        std::memcpy(*copy, *used, size_t(size));
        SetDialogVariableLongText(panel, "vErrors", copy);
      }
    }
  }
  // Names become Pascal strings, "vErrors" being a length byte of 7 and its seven characters. All
  // three objects are invalidated, whether or not their text was given.
  for (const char* name : {"vStatus1", "vStatus2", "vErrors"}) {
    unsigned char pascal[32];
    pascal[0] = uint8_t(std::strlen(name));
    std::memcpy(pascal + 1, name, pascal[0]);
    InvalidateDialogObject(panel, pascal);
  }
  DrawPanel(panel);
  TbSetPort(saved);
}
