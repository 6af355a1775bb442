/*
 * Drives the gauge kept in the current process's record. Beginning a level creates or restarts it
 * there, and the other calls look it up afresh each time, so they hold no pointer between calls.
 */
#include "toolbox/views/ProgressCalls.h"

#include <memory>

#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/views/ACadran.h"

namespace {

constexpr int32_t kBottomRightKind = 1;
constexpr uint8_t kThermometerStyle = 255;

// Null both without a current process and when it has no gauge, so callers need one test.
ACadran* ProcessGauge() {
  return gCurrentTaskUser ? dynamic_cast<ACadran*>(gCurrentTaskUser->fProgress.gauge.get()) : nullptr;
}

}  // namespace

void BeginProgress(const unsigned char* title, int32_t kind, uint32_t flags, uint8_t style) {
  NoteProgressBegun();
  if (!gCurrentTaskUser) return;
  ProcessProgress& progress = gCurrentTaskUser->fProgress;
  if (progress.nesting > 0) {
    // A nested level does not defer a window that is open already.
    if (ACadran* gauge = ProcessGauge()) gauge->Restart(title, kind, flags & ~uint32_t(kCadranDeferred));
  } else {
    progress.gauge = std::make_unique<ACadran_Ecran>(title, kind, flags, style);
  }
  // Raised last, so the test above sees only the levels already open: 0 makes a gauge, 1 or more
  // restarts it.
  ++progress.nesting;
}

void BeginProgressSimple(const unsigned char* title, int32_t kind) {
  BeginProgress(title, kind, kind == kBottomRightKind ? kCadranBottomRight | kCadranBehindOthers : 0, kThermometerStyle);
}

void UpdateProgress(int32_t current, int32_t total, bool redrawOnly) {
  if (ACadran* gauge = ProcessGauge()) gauge->Progress(current, total, redrawOnly);
  else YieldIfSliceOver();
}

void UpdateProgress64(int64_t current, int64_t total, bool redrawOnly) {
  // Halving both keeps their ratio: 2^31 of 2^32 becomes 2^29 of 2^30 after two passes.
  while (total < 0 || total > INT32_MAX) {
    current /= 2;
    total /= 2;
  }
  UpdateProgress(int32_t(current), int32_t(total), redrawOnly);
}

void SetProgressTitle(const unsigned char* text) {
  if (ACadran* gauge = ProcessGauge()) gauge->SetTitle(text);
}

void RestoreProgressTitle() {
  if (ACadran* gauge = ProcessGauge()) gauge->RestoreTitle();
}
