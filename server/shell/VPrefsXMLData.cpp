/*
 * Keeps one preferences object for the open data file and turns path-based reads and writes into
 * operations on a single stored block of text. The first GetText or SetText loads that block,
 * parses it and keeps the document in memory, so later reads touch only memory, while each
 * successful SetText serializes the whole document and writes it back. Load, GetText and SetText
 * hold the object's busy count while they work, and the function that deletes the object waits for
 * that count to reach zero.
 */
#include "server/shell/VPrefsXMLData.h"
#include "server/shell/ServerShellState.h"

#include <cstring>

#include "app/shell/VXmlPrefs.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/DataFileLayout.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DatabasePreferences.h"
#include "server/engine/EngineCodes.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr int16_t kNoBlock = -43;
constexpr int16_t kNoMemory = -108;
constexpr int16_t kFailed = -1;

VPrefsXMLData*& Prefs() { return TheServerShellState().prefs; }

// Counts an operation in progress; a caller that finds one waits for it first.
class BusyScope {
 public:
  // Outside a process there is nothing to yield to, so the caller goes ahead even when the count
  // is not zero.
  BusyScope(int32_t& busy) : fBusy(busy) {
    while (fBusy != 0 && InsideProcess()) YieldToScheduler();
    ++fBusy;
  }
  ~BusyScope() { --fBusy; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int32_t& fBusy;
};

}  // namespace

VPrefsXMLData::VPrefsXMLData(uint8_t segmentAware) : fSegmentAware(segmentAware) {}

VPrefsXMLData::~VPrefsXMLData() { delete fPrefs; }

int16_t VPrefsXMLData::ReadBlock(TbHandle* text) {
  *text = nullptr;
  const DataFileHeader& header = DataFileHeaderInMemory();
  if (header.preferencesAddress == kNoAddress || header.preferencesLength <= 0) return kNoBlock;
  // An object that is not segment-aware treats a block in any segment but the first as absent, not
  // as an error.
  if (!fSegmentAware && AddressSegment(header.preferencesAddress) != 1) return kNoBlock;
  TbHandle stored = ReadDatabasePreferences();
  if (!stored) return kFailed;
  const int32_t length = TbGetHandleSize(stored);
  // The extra byte holds the terminator that lets the parser take the text as a C string.
  TbHandle copy = TbNewHandle(length + 1);
  if (!copy) {
    TbDisposeHandle(stored);
    return kNoMemory;
  }
  std::memcpy(*copy, *stored, size_t(length));
  (*copy)[length] = '\0';
  TbDisposeHandle(stored);
  *text = copy;
  return 0;
}

int16_t VPrefsXMLData::WriteBlock(TbHandle bytes) {
  // A null or empty handle becomes a null pointer with length 0, the same call Erase makes.
  const int32_t length = bytes ? TbGetHandleSize(bytes) : 0;
  return WriteDatabasePreferences(length > 0 ? *bytes : nullptr, length);
}

bool VPrefsXMLData::Erase() {
  fLastError = WriteDatabasePreferences(nullptr, 0);
  return fLastError == 0;
}

bool VPrefsXMLData::Load() {
  BusyScope busy(fBusy);
  delete fPrefs;
  fPrefs = new VXmlPrefs;
  TbHandle text = nullptr;
  const int16_t read = ReadBlock(&text);
  // A missing block is no failure: the document simply starts empty. Other read errors, -108
  // included, are reported as -1.
  if (read != 0 && read != kNoBlock) {
    fLastError = kFailed;
    return false;
  }
  if (text && !fPrefs->ParseText(*text)) {
    Erase();  // an unreadable block is dropped: the document starts empty
    fPrefs->Release();
  }
  TbDisposeHandle(text);
  fLastError = 0;
  return true;
}

bool VPrefsXMLData::EnsureLoaded() { return fPrefs || Load(); }

bool VPrefsXMLData::GetText(const char* path, VString& text) {
  // Loading comes before the busy scope because Load takes the scope itself; within a process, a
  // nested one would wait forever for its own caller.
  if (!EnsureLoaded()) return false;
  BusyScope busy(fBusy);
  return fPrefs->GetText(path, text);
}

bool VPrefsXMLData::SetText(const char* path, const VString& text) {
  if (!EnsureLoaded()) return false;
  BusyScope busy(fBusy);
  if (!fPrefs->SetText(path, text) || !fPrefs->Serialize(false, nullptr)) {
    fLastError = kFailed;
    return false;
  }
  fLastError = WriteBlock(fPrefs->GetSerialized());
  return fLastError == 0;
}

VPrefsXMLData* DatabasePrefs() {
  if (!Prefs()) Prefs() = new VPrefsXMLData(1);
  return Prefs();
}

// The new object reads nothing yet; its first GetText or SetText loads the block.
void ReplaceDatabasePrefs(uint8_t segmentAware) {
  DeleteDatabasePrefs();
  Prefs() = new VPrefsXMLData(segmentAware);
}

void DeleteDatabasePrefs() {
  // A busy scope in another process still refers to the object's counter, so deleting earlier
  // would leave it decrementing freed memory.
  if (Prefs()) {
    while (Prefs()->IsBusy() && InsideProcess()) YieldToScheduler();
  }
  delete Prefs();
  Prefs() = nullptr;
}
