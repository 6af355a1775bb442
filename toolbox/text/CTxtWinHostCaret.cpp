// The edit host's caret and timer. The text services tell the host where the caret stands and ask
// for a timer while a selection is dragged; there is no native window here to carry either, so the
// host keeps both itself, blinks the caret at the system's caret time and fires the timer from the
// edit's idle work. The caret is drawn over the text, a filled rectangle in the window-text colour.
#include <algorithm>

#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "toolbox/text/CTxtWinHost.h"

namespace {

constexpr uint32_t kTicksPerSecond = 60;

// A caret put at x -1 or 1 lies on the edit's edge; it is drawn again whole once shown.
bool IsEdgeX(int32_t x) { return x == -1 || x == 1; }

}  // namespace

void CTxtWinHost::RestartBlink() {
  fCaret.on = true;
  fCaret.toggled = TbTickCount();
  fInvalid = true;
}

bool CTxtWinHost::TxCreateCaret(int32_t width, int32_t height) {
  fCaret.made = true;
  fCaret.shown = false;
  fCaret.width = std::max(1, width);
  fCaret.height = std::max(1, height);
  caretPending = true;
  fInvalid = true;
  return true;
}

bool CTxtWinHost::TxShowCaret(bool show) {
  if (!fCaret.made) return false;
  fCaret.shown = show;
  if (show) caretPending = false;
  RestartBlink();
  return true;
}

bool CTxtWinHost::TxSetCaretPos(int32_t x, int32_t y) {
  if (!fCaret.made) return false;
  if (IsEdgeX(x)) pendingCaretX = x, pendingCaretY = y;
  fCaret.x = x, fCaret.y = y;
  RestartBlink();
  return true;
}

void CTxtWinHost::ShowPendingCaret() {
  if (!caretPending) return;
  TxShowCaret(true);
  if (IsEdgeX(pendingCaretX)) {
    pendingCaretX = 0;
    fInvalid = true;
  }
}

bool CTxtWinHost::TxSetTimer(uint32_t id, uint32_t elapse) {
  fTimer.running = true;
  fTimer.id = id;
  fTimer.period = std::max<uint32_t>(1, uint32_t(uint64_t(elapse) * kTicksPerSecond / 1000));
  fTimer.due = TbTickCount() + fTimer.period;
  return true;
}

void CTxtWinHost::TxKillTimer(uint32_t id) {
  if (fTimer.id == id) fTimer.running = false;
}

bool CTxtWinHost::Idle() {
  const uint32_t now = TbTickCount();
  if (fCaret.made && fCaret.shown && now - fCaret.toggled >= TbGetCaretTime()) {
    fCaret.on = !fCaret.on;
    fCaret.toggled = now;
    fInvalid = true;
  }
  // Compared as a difference, so that the tick count's wrap does not stop the timer.
  if (fTimer.running && int32_t(now - fTimer.due) >= 0) {
    fTimer.due = now + fTimer.period;
    Send(WM_TIMER, fTimer.id);
  }
  return fInvalid;
}

void CTxtWinHost::DrawCaret(HDC dc, const RECT& bounds, const RECT* update) {
  if (!IsCaretVisible()) return;
  RECT r{bounds.left + fCaret.x - clientRect.left, bounds.top + fCaret.y - clientRect.top, 0, 0};
  r.right = r.left + fCaret.width;
  r.bottom = r.top + fCaret.height;
  const auto clip = [&](const RECT& c) {
    r = RECT{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right), std::min(r.bottom, c.bottom)};
  };
  clip(bounds);
  if (update) clip(*update);
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH brush = CreateSolidBrush(TxGetSysColor(kTxColorWindowText));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}
