/*
 * Keeps the settings that the text services ask back for, and owns those services from creation to
 * release. CreateHost fills the host's state before it creates the services, because they are
 * handed the host at that moment. The property setters change the field first and report the
 * property bit afterwards, so services that call back at once read the new value. A notification
 * marks the edit for redrawing and goes on to the owner's callback, except a resize request, which
 * is settled here. Clipboard text is counted in bytes in the scrap and in 16-bit units here.
 */
#include "toolbox/text/CTxtWinHost.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/host/HostDeviceContext.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/text/RichEditHostMetrics.h"
#include "toolbox/text/RichEditStartUp.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000, kHighlight = 0xD77800;  // Windows colours (red low)
constexpr size_t kClipboardLimit = size_t(1) << 30;  // bytes of clipboard text taken at most

int32_t ScreenPixelsPerInchX() {
  HDC dc = GetDC(nullptr);
  const int32_t perInch = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
  if (dc) ReleaseDC(nullptr, dc);
  return perInch;
}

}  // namespace

CTxtWinHost* CTxtWinHost::CreateHost(const RECT& client, uint32_t style, NotifyProc notify, void* owner) {
  CreateTextServicesProc create = RichEditCreateTextServices();
  if (!create) return nullptr;
  auto* host = new CTxtWinHost;
  host->notifyCallback = notify;
  host->fOwner = owner;
  host->clientRect = client;
  // Added to the bits the host starts with, so rich text and hidden selection stay set whatever
  // the style says.
  host->fBits |= style;
  ReadHostSystemMetrics();
  // The system font's until the edit sends its own font.
  host->defaultCharFormat.cbSize = sizeof(CHARFORMAT2W);
  MakeDefaultCharFormat(&host->defaultCharFormat, nullptr);
  MakeDefaultParaFormat(&host->defaultParaFormat, 0, 0, ScreenPixelsPerInchX());
  // A failed creation may still have filled the pointer; deleting the host releases it in the
  // destructor.
  if (create(host, &host->textServices) != kTxOk || !host->textServices) {
    delete host;
    return nullptr;
  }
  return host;
}

CTxtWinHost::~CTxtWinHost() {
  if (textServices) textServices->Release();
}

intptr_t CTxtWinHost::Send(uint32_t message, TxParam wParam, TxParam lParam) {
  intptr_t result = 0;
  if (!textServices || textServices->TxSendMessage(message, wParam, lParam, &result) != kTxOk) return 0;
  return result;
}

void CTxtWinHost::SetClientRect(const RECT& rect) {
  // Line breaks depend on the width alone, so a move or a change of height stores the rectangle
  // without having the text wrapped again.
  bool resized = rect.right - rect.left != clientRect.right - clientRect.left;
  clientRect = rect;
  if (resized && textServices) textServices->OnTxPropertyBitsChange(TXTBIT_WORDWRAP, fBits & TXTBIT_WORDWRAP);
}

void CTxtWinHost::SetBit(uint32_t bit, bool on) {
  fBits = on ? fBits | bit : fBits & ~bit;
  if (textServices) textServices->OnTxPropertyBitsChange(bit, fBits & bit);
}

void CTxtWinHost::SetTransparent(bool on) {
  fTransparent = on;
  if (textServices) textServices->OnTxPropertyBitsChange(TXTBIT_BACKSTYLECHANGE, on ? uint32_t(TXTBIT_BACKSTYLECHANGE) : 0u);
}

// A bordered edit keeps a quarter of the system font's height above its text (one pixel less below)
// and half its average character width on either side.
void CTxtWinHost::SetSunkenBorder(bool on) {
  const RichEditHostMetrics& m = HostSystemMetrics();
  // With a system font 16 high and 7 wide on average, the inset is 3 at each side, 4 above and 3
  // below.
  const int32_t quarter = m.systemFontHeight / 4, half = m.systemFontAverageWidth / 2;
  viewInset = fDefaultInset = on ? RECT{half, quarter, half, std::max(0, quarter - 1)} : RECT{};
  TellServices(TXTBIT_VIEWINSETCHANGE);
}

void CTxtWinHost::SetRightToLeft(bool on) {
  constexpr uint32_t kReading = WS_EX_RIGHT | WS_EX_RTLREADING;
  fExStyle = on ? fExStyle | kReading : fExStyle & ~kReading;
  // The mask names the one bit that may change; turning it off sends the same mask with no effect
  // set.
  BIDIOPTIONS bidi{sizeof(BIDIOPTIONS), kBidiRightToLeft, uint16_t(on ? kBidiRightToLeft : 0)};
  Send(EM_SETBIDIOPTIONS, 0, TxParam(&bidi));
}

COLORREF CTxtWinHost::TxGetSysColor(int index) {
  switch (index) {
    case kTxColorWindow: return fOwnerColour ? backgroundColour : kWhite;
    case kTxColorHighlight: return kHighlight;
    case kTxColorHighlightText: return kWhite;
    default: return kBlack;
  }
}

intptr_t CTxtWinHost::TxNotify(uint32_t code, void* data) {
  fInvalid = true;
  if (code == EN_REQUESTRESIZE) {
    // The text's wanted size, from the corner where the edit stands.
    if (const auto* request = static_cast<const TxResizeRequest*>(data))
      SetClientRect(RECT{clientRect.left, clientRect.top, clientRect.left + request->rc.right,
                         clientRect.top + request->rc.bottom});
    return 0;
  }
  return notifyCallback ? notifyCallback(code, data, fOwner) : 0;
}

// A null buffer asks only for the length in 16-bit units; an odd last byte is dropped, so 7 bytes
// count as 3.
size_t CTxtWinHost::TxGetClipboardText(char16_t* buffer, size_t capacity) {
  int32_t length = TbGetScrap(nullptr, kTbScrapUnicodeText, nullptr);
  if (length <= 0 || size_t(length) > kClipboardLimit) return 0;
  size_t count = size_t(length) / 2;
  if (!buffer) return count;
  TbHandle block = TbNewHandle(length);
  if (!block) return 0;
  int32_t got = TbGetScrap(block, kTbScrapUnicodeText, nullptr);
  // The smallest of the four bounds the copy by the caller's room and by what the second read
  // really delivered.
  size_t placed = std::min({capacity, count, size_t(std::max(got, 0)) / 2, size_t(TbGetHandleSize(block)) / 2});
  std::memcpy(buffer, *block, placed * 2);
  TbDisposeHandle(block);
  return placed;
}

void CTxtWinHost::TxSetClipboardText(const char16_t* text, size_t length) {
  TbZeroScrap();
  // The cap is an even number of bytes, so a cut never splits a 16-bit unit.
  TbPutScrap(int32_t(std::min(length * 2, size_t(INT32_MAX - 1))), kTbScrapUnicodeText, text);
}
