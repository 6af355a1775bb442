// RecordingProgressDisplay: a client's progress display that keeps what it was shown (the messages
// and totals it was opened with, the positions, how often it closed) and asks for a stop when told
// to, for the tests of long requests.
#pragma once

#include <cstdint>
#include <vector>

#include "app/connection/ServerProgress.h"

struct ShownProgress {
  std::vector<int16_t> messages;
  std::vector<int32_t> totals;
  std::vector<int32_t> positions;
  int closed = 0;
  bool stop = false;
};

inline ShownProgress& Shown() {
  static ShownProgress shown;
  return shown;
}

inline void InstallRecordingDisplay(bool stop) {
  Shown() = ShownProgress{};
  Shown().stop = stop;
  ServerProgressDisplay d;
  d.open = [](int16_t message, int32_t total) {
    Shown().messages.push_back(message);
    Shown().totals.push_back(total);
  };
  d.show = [](int32_t position) { Shown().positions.push_back(position); };
  d.stopAsked = [] { return Shown().stop; };
  d.close = [] { ++Shown().closed; };
  InstallServerProgressDisplay(d);
}
