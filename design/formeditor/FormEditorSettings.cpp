// FormEditorSettings: all settings are read together at the first use, each from its own resource
// with its default when that one cannot be read.
#include "design/formeditor/FormEditorSettings.h"

#include "design/formeditor/FormEditorState.h"
#include <algorithm>

#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"

namespace {

constexpr TbTypeCode kType = TbFourCC("FOpt");
enum : int16_t {
  kMagnetismId = 1000,
  kMarkerColorId = 1002,
  kMoveStepId = 1003,
  kNoAutoScrollId = 1004,
  kFirstDisplayOptionId = 1005,
  kDisplayFilterId = 1021,
};
constexpr TbTypeCode kPropertyListType = TbFourCC("PRLA");
constexpr int16_t kPropertyListId = 0;
// Both the length of the zeroed default block and the least a stored block must have: a shorter
// one is ignored as a whole.
constexpr int32_t kPropertyListHead = 12;
// More than any list of themes needs: a damaged block costs no more than this.
constexpr int32_t kLongestPropertyListState = 4096;

// A failed read gives the fallback, so a missing resource and an unreadable one look the same to
// the caller. The fallback is in the stored sense, which matters for a setting that is kept
// inverted.
uint8_t ReadByte(int16_t id, uint8_t fallback) {
  uint8_t value = fallback;
  return ReadResourceData(kType, id, &value, 1, false) == 0 ? value : fallback;
}

void WriteByte(int16_t id, uint8_t value) { WriteResourceData(kType, id, &value, 1, false); }

// Hands out the shared record itself, so a setter that assigns through the reference changes what
// the next getter returns. After the first call only the read flag is tested, until
// ForgetFormEditorSettings clears it.
FormEditorSettingsValues& Settings() {
  FormEditorSettingsValues& s = TheFormEditorState().settings;
  if (s.read) return s;
  // Back to the defaults first: on a second reading, a resource that fails then gives its default
  // and not the value held before.
  s = FormEditorSettingsValues{};
  s.read = true;
  s.autoMagnetism = ReadByte(kMagnetismId, 1) != 0;
  // Read into a local, so a failed read leaves the default colour in the record; the step below is
  // handled the same way.
  TbRGBColor color{};
  if (ReadResourceData(kType, kMarkerColorId, &color, int32_t(sizeof color), false) == 0) s.markerColor = color;
  int16_t step = 0;
  if (ReadResourceData(kType, kMoveStepId, &step, int32_t(sizeof step), false) == 0) s.moveStep = step;
  // The resource says "no scrolling": a stored 0 turns scrolling on, and the fallback of 1 leaves
  // it off.
  s.autoScroll = ReadByte(kNoAutoScrollId, 1) == 0;
  for (int16_t n = 0; n < kDisplayOptionCount; ++n)
    s.displayOptions[n] = ReadByte(int16_t(kFirstDisplayOptionId + n), 1) != 0;
  // The signed cast turns bytes from 128 up negative, and these fall back to filter 1: 255 becomes
  // -1, then 1.
  const int8_t filter = int8_t(ReadByte(kDisplayFilterId, 1));
  s.displayFilter = filter < 0 ? 1 : filter;
  return s;
}

}  // namespace

bool GetAutoMagnetism() { return Settings().autoMagnetism; }

bool SetAutoMagnetism(bool on) {
  FormEditorSettingsValues& s = Settings();
  const bool previous = s.autoMagnetism;
  if (on != previous) {
    s.autoMagnetism = on;
    WriteByte(kMagnetismId, on ? 1 : 0);
  }
  return previous;
}

TbRGBColor GetMarkerColor() { return Settings().markerColor; }

void SetMarkerColor(const TbRGBColor& color) {
  FormEditorSettingsValues& s = Settings();
  if (color.red == s.markerColor.red && color.green == s.markerColor.green && color.blue == s.markerColor.blue) return;
  s.markerColor = color;
  WriteResourceData(kType, kMarkerColorId, &color, int32_t(sizeof color), false);
}

int16_t GetMoveStep() { return Settings().moveStep; }

int16_t SetMoveStep(int16_t step) {
  FormEditorSettingsValues& s = Settings();
  const int16_t previous = s.moveStep;
  if (step != previous) {
    s.moveStep = step;
    WriteResourceData(kType, kMoveStepId, &step, int32_t(sizeof step), false);
  }
  return previous;
}

bool GetAutoScroll() { return Settings().autoScroll; }

// The record holds the plain sense and only the resource is inverted, so turning scrolling on
// writes 0. This must stay the mirror of the test in Settings.
bool SetAutoScroll(bool on) {
  FormEditorSettingsValues& s = Settings();
  const bool previous = s.autoScroll;
  if (on != previous) {
    s.autoScroll = on;
    WriteByte(kNoAutoScrollId, on ? 0 : 1);
  }
  return previous;
}

// The range is tested before the subscript: option 1 reads element 0, option 7 element 6, and 0 or
// 8 reads nothing.
bool GetDefaultDisplayOption(int16_t option) {
  return option >= 1 && option <= kDisplayOptionCount && Settings().displayOptions[option - 1];
}

bool SetDefaultDisplayOption(int16_t option, bool on) {
  if (option < 1 || option > kDisplayOptionCount) return false;
  FormEditorSettingsValues& s = Settings();
  if (s.displayOptions[option - 1] != on) {
    s.displayOptions[option - 1] = on;
    // Option 1 goes to resource 1005 and option 7 to 1005 + 7 - 1 = 1011, the same numbers the
    // loop in Settings reads.
    WriteByte(int16_t(kFirstDisplayOptionId + option - 1), on ? 1 : 0);
  }
  return false;
}

int16_t GetDefaultDisplayFilter() { return Settings().displayFilter; }

int16_t SetDefaultDisplayFilter(int16_t filter) {
  FormEditorSettingsValues& s = Settings();
  const int16_t previous = s.displayFilter;
  if (filter != previous) {
    s.displayFilter = filter;
    WriteByte(kDisplayFilterId, uint8_t(filter & 0xFF));
  }
  return previous;
}

// The reference is to the cached block, so its contents change with the next SetPropertyListState
// or re-read.
const std::vector<uint8_t>& GetPropertyListState() {
  FormEditorState& state = TheFormEditorState();
  if (state.propertyListStateRead) return state.propertyListState;
  state.propertyListStateRead = true;
  // The zeros go in before the read, so a missing or too short resource simply leaves them there.
  state.propertyListState.assign(kPropertyListHead, 0);
  TbHandle stored = nullptr;
  if (GetStoredResource(kPropertyListType, kPropertyListId, &stored, false) == 0 && stored) {
    // A block of 5000 bytes is cut to 4096; one of 8 bytes fails the next test and the twelve
    // zeros stay.
    const int32_t size = std::min(TbGetHandleSize(stored), kLongestPropertyListState);
    if (size >= kPropertyListHead)
      state.propertyListState.assign(reinterpret_cast<const uint8_t*>(*stored),
                                     reinterpret_cast<const uint8_t*>(*stored) + size);
    // The vector has its own copy by now, so nothing points into the handle any more.
    TbDisposeHandle(stored);
  }
  return state.propertyListState;
}

void SetPropertyListState(const std::vector<uint8_t>& block) {
  // Going through the getter loads the stored block first and sets its flag; otherwise the new
  // block would be compared with an unread cache.
  if (block == GetPropertyListState()) return;
  TheFormEditorState().propertyListState = block;
  WriteResourceData(kPropertyListType, kPropertyListId, block.data(), int32_t(block.size()), false);
}

// Only the flags are cleared: the old values stay in memory until the next getter or setter reads
// the resources again.
void ForgetFormEditorSettings() {
  TheFormEditorState().settings.read = false;
  TheFormEditorState().propertyListStateRead = false;
}
