/*
 * Turns the lifetime of a JournalProgress object into open, step and close calls on the show
 * routine installed at that moment, which does nothing by default.
 */
#include "server/index/JournalProgressServices.h"

namespace {

void NoProgress(const unsigned char*, int32_t, uint64_t, uint64_t) {}

}  // namespace

template <>
const JournalProgressServices ServiceHook<JournalProgressServices>::kStandard{.show = NoProgress};

// The first byte is the length and must change with the text: 0x14 for 20 characters, 0x0b for 11.
const unsigned char kJournalParsingTitle[] = "\x14" "Parsing log file ...";
const unsigned char kJournalReplayTitle[] = "\x0b" "Restore Log";

JournalProgress::JournalProgress(const unsigned char* title, uint64_t total) : fTitle(title), fTotal(total) {
  Installed<JournalProgressServices>().show(fTitle, kJournalProgressOpen, 0, fTotal);
}

JournalProgress::~JournalProgress() { Installed<JournalProgressServices>().show(fTitle, kJournalProgressClose, fTotal, fTotal); }

void JournalProgress::Show(uint64_t done) const {
  Installed<JournalProgressServices>().show(fTitle, kJournalProgressStep, done, fTotal);
}
