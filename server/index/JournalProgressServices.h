// JournalProgressServices: where the journal's long passes show their progress: its analysis
// ("Parsing log file ...") and its replay at the opening ("Restore Log"). The windows belong to the
// backup subsystem above, which installs them on the server; by default nothing shows.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

enum JournalProgressPhase : int32_t { kJournalProgressOpen = 0, kJournalProgressStep = 1, kJournalProgressClose = 2 };

struct JournalProgressServices {
  // The window titled `title` (a Pascal string) opened, shown at done of total, closed.
  void (*show)(const unsigned char* title, int32_t phase, uint64_t done, uint64_t total);
};
template <>
const JournalProgressServices ServiceHook<JournalProgressServices>::kStandard;

// The journal's two progress windows, by their titles.
extern const unsigned char kJournalParsingTitle[];
extern const unsigned char kJournalReplayTitle[];

// Shows a pass through the journal from its opening to its closing, as its owner does.
class JournalProgress {
 public:
  JournalProgress(const unsigned char* title, uint64_t total);
  ~JournalProgress();
  JournalProgress(const JournalProgress&) = delete;
  JournalProgress& operator=(const JournalProgress&) = delete;
  void Show(uint64_t done) const;

 private:
  const unsigned char* fTitle;
  uint64_t fTotal;
};
