// ActivityGauges: the process page's drawings of one process's activity. TROscilloscope scrolls its
// recent load (a green curve over a dark grid, newest at the right) and, below it, its states as
// runs of their colours; TRLed is a bar of segment pairs lit up to the process's share of the
// processor, with the peak of the last refreshes and the share in percent. The page feeds both at
// every refresh; they only keep and draw the values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/AView.h"

// The colour of a process state on the process page (an unknown state gray).
TbRGBColor ProcessStateColor(int16_t state);
// The text (item state + 1 of the process states' list, with withText) and colour of a process's
// state: nothing for no state (-100) or a process beyond the table; an ended process's entry its own
// text in black; a state not known yet "Not created yet" in gray.
std::string ProcessStateText(int16_t state, int16_t process, TbRGBColor* colour, bool withText);
constexpr int16_t kNoProcessState = -100;
constexpr int16_t kProcessStatesList = 205;

class TROscilloscope;

// A drag over an oscilloscope that reads its past samples: a gray line marks the sample under the
// mouse and a label gives the process's state then (the state 7 text beyond the recorded history).
class TRItemDragger {
 public:
  TRItemDragger(TROscilloscope& scope, int16_t position);
  // The mouse moved to x (the oscilloscope's own coordinates, already moved 9 pixels left); a move
  // that would leave the samples' range is ignored.
  void MoveTo(int16_t x);
  int16_t Position() const { return fPosition; }
  // How many samples back from the newest the position lies.
  int32_t SamplesBack() const;
  const std::string& Label() const { return fLabel; }
  void Draw(const TbRect& bounds) const;

 private:
  void MakeLabel();
  TROscilloscope& fScope;
  int16_t fPosition = 0;
  int16_t fLimit = 0;
  std::string fLabel;
};

class TROscilloscope : public AView {
 public:
  ~TROscilloscope() override;
  // The histories are indexed by the history index, 1 to their size - 1, wrapping; recorded: how
  // many samples were taken (-1 the whole history).
  void SetSamples(const std::vector<int16_t>& states, const std::vector<int32_t>& loads, int16_t index,
                  int32_t current, uint32_t elapsedSeconds, int32_t recorded = -1, int16_t process = 0);
  void DrawContent() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  void TrackMouse(TbPoint point) override;
  // A load's height above the curve's baseline.
  static int16_t HeightOfLoad(int32_t load) { return int16_t(load * 30 / 60); }
  // The drag reading the past samples, null when none.
  const TRItemDragger* Dragger() const { return fDragger; }
  // The state of the sample that many back from the newest; -1 beyond the recorded history.
  int16_t StateBack(int32_t back) const;
  int16_t Process() const { return fProcess; }

 private:
  TRItemDragger* fDragger = nullptr;
  int32_t fRecorded = -1;
  int16_t fProcess = 0;
  std::vector<int16_t> fStates;
  std::vector<int32_t> fLoads;
  int16_t fIndex = 0;
  int32_t fCurrent = 0;
  int16_t fPhase = 0;
};

class TRLed : public AView {
 public:
  // The process's load against the full scale (the total load, at least 60); a nonzero state word
  // draws the percentage in the peak's colour.
  void SetValue(int32_t value, int32_t totalLoad, int16_t stateWord);
  void DrawContent() override;

  static int32_t FullScale(int32_t totalLoad) { return totalLoad < 60 ? 60 : totalLoad; }
  int16_t Pairs() const;      // segment pairs that fit
  int16_t LitPairs() const;   // the highest lit pair
  int16_t PeakPair() const { return fPeak; }
  int32_t Percent() const;

  // The tip "CPU Usage" over the gauge: waiting once the mouse comes in, shown after the system's
  // tip delay (at once when no tip is on screen), hidden when the mouse leaves or after ten delays.
  enum TipState : uint8_t { kTipNone = 0, kTipWaiting = 1, kTipShown = 2, kTipExpired = 3 };
  bool Idle() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  TipState Tip() const { return fTip; }

 private:
  TipState fTip = kTipNone;
  uint32_t fTipStart = 0;
  int32_t fValue = 0;
  int32_t fFullScale = 60;
  int16_t fStateWord = 0;
  int16_t fPeak = 0;
  int16_t fPeakHeld = 0;
};
