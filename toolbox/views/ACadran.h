// ACadran: a progress gauge. The code that runs a long operation opens one, gives it the value out of
// the total, and closes it by deleting it. The gauge shows a new value (its virtual Update) at most
// once per interval, so fast loops cost nothing in drawing; between two drawn updates it gives the
// scheduler its chance. Its title comes from the operation's kind unless one is given; a temporary
// title (SetTitle) replaces it until RestoreTitle.
// ACadran_Ecran is the gauge on the screen: a small window with the title, a thermometer (or the
// value as a number) and a stop button whose press raises InterruptRequested. Each update handles
// one pending event, so the window can be moved and its button pressed while the operation runs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/VObject.h"

// The option bits of a gauge.
enum : uint32_t {
  kCadranBottomRight = 1,     // the window at the bottom right of the main window instead of centred
  kCadranBehindOthers = 2,    // the floating window behind every other window
  kCadranAlwaysSet = 4,       // set by every constructor and restart
  kCadranCannotStop = 8,      // the stop button is drawn disabled
  kCadranTemporaryTitle = 16, // SetTitle's title is shown
  kCadranEveryUpdate = 32,    // no throttling: every update is drawn
  kCadranDeferred = 64,       // the window opens only when the operation still runs after 60 ticks
  kCadranDialogForm = 128,    // the window is a titled dialog instead of a floating window
};

class ACadran : public VObject {
 public:
  static constexpr uint32_t kDefaultUpdateTicks = 30;

  // Title null: the default title of the kind (SetMessageByKind).
  explicit ACadran(const unsigned char* title = nullptr, int32_t kind = 0, uint32_t flags = 0);
  ~ACadran() override = default;
  ACadran(const ACadran&) = delete;
  ACadran& operator=(const ACadran&) = delete;

  // Unless redrawOnly stores the total (-1 keeps it) and the current value; then, at most once an
  // interval (always with kCadranEveryUpdate), Update.
  void Progress(int32_t current, int32_t total, bool redrawOnly = false);
  // Current and total back to 0, the new flags (a deferred gauge stays deferred), kind and title.
  virtual void Restart(const unsigned char* title, int32_t kind, uint32_t flags);
  virtual void RestoreTitle();
  virtual void SetTitle(const unsigned char* text);

  int32_t Current() const { return current; }
  int32_t Total() const { return total; }
  uint32_t Flags() const { return flags; }
  int32_t Kind() const { return kind; }
  const unsigned char* Title() const { return title; }
  // Off for a gauge whose caller is in the middle of an exchange that other processes must not
  // run into (the wait for a server's process).
  void SetYields(bool on) { yields = on; }

 protected:
  // Shows current out of total; the base shows nothing.
  virtual void Update(bool totalChanged) { (void)totalChanged; }
  // The default title of a kind of operation, empty for a kind without one.
  void SetMessageByKind(int32_t kind);
  void TakeTitle(const unsigned char* text, int32_t kind);

  uint32_t flags;
  int32_t kind;
  uint32_t lastTick = 0;
  uint32_t interval = kDefaultUpdateTicks;
  int32_t current = 0;
  int32_t total = 0;
  TbStr255 title{};
  std::unique_ptr<std::array<unsigned char, 256>> savedTitle;
  // A gauge whose owner gives way itself (the network gauge) does not yield here.
  bool yields = true;
};

class ACadran_Ecran : public ACadran {
 public:
  // Style 0 shows the value as a centred number, any other a thermometer; 255: a thermometer.
  ACadran_Ecran(const unsigned char* title, int32_t kind, uint32_t flags, uint8_t style);
  ~ACadran_Ecran() override;

  void Restart(const unsigned char* title, int32_t kind, uint32_t flags) override;
  void RestoreTitle() override;
  void SetTitle(const unsigned char* text) override;

  // The window, null while none is open.
  TbWindowPtr Window() const { return window; }
  // In the window's coordinates.
  const TbRect& StopButtonRect() const { return stopButton.rect; }
  const TbRect& GaugeRect() const { return gaugeRect; }

  static constexpr int16_t kWindowWidth = 320;
  static constexpr int16_t kWindowHeight = 110;
  static constexpr uint32_t kDeferredTicks = 60;

 protected:
  void Update(bool totalChanged) override;

 private:
  void OpenWindow();
  void CloseWindow();
  void Draw();
  void DrawGauge();
  void HandleEvent(const TbEventRecord& event);
  void TrackStopButton();
  bool StopEnabled() const { return (flags & kCadranCannotStop) == 0; }
  void Invalidate();

  TbWindowPtr window = nullptr;
  bool windowOpen = false;  // also when a hook took the window over
  TbDialogItem stopButton{};  // a push button titled stopTitle, drawn by the porting layer
  TbStr255 stopTitle{};
  TbRect gaugeRect{0, 0, 0, 0};
  uint8_t style;
  uint32_t startTick;
};
