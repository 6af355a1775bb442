// FormEvents: the form-event codes that form and object methods receive, and the event set a form
// or an object enables. The set is 256 bits wide in memory (eight 32-bit words, bit n of word n / 32)
// so that every code the language can name is testable; the stored records carry the first two
// words (events 0 to 63 cover every form event). Codes 2 and 9 are reserved: never sent, always
// enabled for 2, kept in the masks for both.
#pragma once

#include <array>
#include <cstdint>

enum FormEventCode : int16_t {
  kEventNone = 0,
  kEventLoad = 1,            // a record starts to be entered; the form opens
  kEventReserved2 = 2,       // never sent, always enabled
  kEventValidate = 3,        // the accept step, run without result
  kEventClicked = 4,
  kEventHeader = 5,
  kEventPrintingBreak = 6,
  kEventPrintingFooter = 7,
  kEventDisplayDetail = 8,
  kEventReserved9 = 9,
  kEventOutsideCall = 10,
  kEventActivate = 11,
  kEventDeactivate = 12,
  kEventDoubleClicked = 13,
  kEventLosingFocus = 14,
  kEventGettingFocus = 15,
  kEventDrop = 16,           // dialogs: load and first display; plug-in areas: event asked
  kEventBeforeKeystroke = 17,
  kEventMenuSelected = 18,
  kEventAcceptCheck = 19,    // a dialog's check before it accepts
  kEventDataChange = 20,
  kEventDragOver = 21,
  kEventCloseBox = 22,
  kEventPrintingDetail = 23,
  kEventUnload = 24,
  kEventRowLoaded = 25,
  kEventChildClosed = 26,
  kEventTimer = 27,
  kEventAfterKeystroke = 28,
  kEventResize = 29,         // every resize, by the user or a method
  kEventAfterSort = 30,
  kEventSelectionChange = 31,
  kEventShowChanges = 32,    // variables changed (dialogs and every form)
  kEventShowAgain = 33,      // show every variable again
  kEventRowMoved = 34,
  kEventMouseEnter = 35,
  kEventMouseLeave = 36,
  kEventMouseMove = 37,
  kEventArrowClick = 38,
  kEventLongClick = 39,
  kEventDelayedCellEntry = 41,
  kEventHeaderClick = 42,
  kEventExpand = 43,
  kEventCollapse = 44,
  kEventAfterEdit = 45,
  kEventWebPictureClick = 131,
};

constexpr int32_t kFormEventWords = 8;
constexpr int32_t kFormEventCount = 32 * kFormEventWords;
constexpr int32_t kStoredEventWords = 2;  // what a record stores: events 0 to 63
// The set of older records that carry none: load, click, double click, focus, keystrokes, data change.
constexpr uint32_t kDefaultObjectEvents = 0x9801F0;

struct FormEventMask {
  std::array<uint32_t, kFormEventWords> words{};

  static FormEventMask FromStored(uint32_t low, uint32_t high) {
    FormEventMask mask;
    mask.words[0] = low;
    mask.words[1] = high;
    return mask;
  }
  bool Has(int32_t event) const {
    if (event < 0 || event >= kFormEventCount) return false;
    return (words[size_t(event / 32)] >> (event % 32)) & 1u;
  }
  void Set(int32_t event, bool on = true) {
    if (event < 0 || event >= kFormEventCount) return;
    const uint32_t bit = 1u << (event % 32);
    if (on) words[size_t(event / 32)] |= bit;
    else words[size_t(event / 32)] &= ~bit;
  }
  // Reads a stored set of `length` bytes (little-endian words): at most 32 are taken, the rest stay 0.
  void ReadStored(const uint8_t* bytes, int64_t length) {
    words.fill(0);
    const int64_t taken = length < 0 ? 0 : (length > 4 * kFormEventWords ? 4 * kFormEventWords : length);
    for (int64_t i = 0; i < taken; ++i) words[size_t(i / 4)] |= uint32_t(bytes[i]) << (8 * (i % 4));
  }
};

// Whether the set wants the event, and the event the method then gets: 0 and 2 always pass; a double
// click not enabled is delivered as a click when the click is.
inline bool FormEventEnabled(const FormEventMask& mask, int32_t event, int32_t* effective) {
  if (effective) *effective = event;
  if (event == kEventNone || event == kEventReserved2) return true;
  if (mask.Has(event)) return true;
  if (event == kEventDoubleClicked && mask.Has(kEventClicked)) {
    if (effective) *effective = kEventClicked;
    return true;
  }
  return false;
}

// Events whose methods run without a result.
inline bool FormEventRunsWithoutResult(int32_t event) {
  return event == kEventLoad || event == kEventValidate || event == kEventUnload;
}
