// The scrap keeps its blocks in host order: it lives in memory only. Its text is shared with the
// screen's clipboard by comparing texts rather than by owning the clipboard, so that the
// clipboard's echo of the program's own text is never taken for another program's.
#include "platform/porting/TbScrap.h"

#include <cstring>
#include <string>

#include "platform/display/DisplayClipboard.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTextConversion.h"

namespace {

constexpr int32_t kBlockHead = 8;  // the type and the length

TbDeviceState& S() { return CurrentPortingState().devices; }

TbHandle Handle() {
  if (!S().scrapHandle) S().scrapHandle = TbNewHandle(0);
  return S().scrapHandle;
}

// Where the data of the first block of the type lies, or -1; each length is bounded by what
// remains of the scrap.
int32_t FindBlock(TbTypeCode type, int32_t* length) {
  TbHandle h = S().scrapHandle;
  if (!h) return -1;
  const int32_t size = TbGetHandleSize(h);
  for (int32_t at = 0; size - at >= kBlockHead;) {
    TbTypeCode blockType;
    int32_t n;
    std::memcpy(&blockType, *h + at, sizeof blockType);
    std::memcpy(&n, *h + at + 4, sizeof n);
    if (n < 0 || n > size - at - kBlockHead) return -1;
    if (blockType == type) {
      *length = n;
      return at + kBlockHead;
    }
    at += kBlockHead + n + (n & 1);
  }
  return -1;
}

int32_t Append(TbTypeCode type, const void* data, int32_t length) {
  TbHandle h = Handle();
  if (!h) return kTbMemFullErr;
  const int32_t at = TbGetHandleSize(h), padded = length + (length & 1);
  TbSetHandleSize(h, at + kBlockHead + padded);
  if (TbOSErr error = TbMemError()) return error;
  char* block = *h + at;
  std::memcpy(block, &type, sizeof type);
  std::memcpy(block + 4, &length, sizeof length);
  if (length > 0) std::memcpy(block + kBlockHead, data, size_t(length));
  if (padded != length) block[kBlockHead + length] = 0;
  return kTbNoErr;
}

void Empty() {
  if (S().scrapHandle) TbSetHandleSize(S().scrapHandle, 0);
  ++S().scrapInfo.scrapCount;
}

// The scrap's text in UTF-8: from 'utxt' when it has one, else from 'TEXT'.
std::string TextOfScrap() {
  int32_t n = 0;
  if (int32_t at = FindBlock(kTbScrapUnicodeText, &n); at >= 0) {
    std::u16string utf16(size_t(n) / sizeof(char16_t), u'\0');
    std::memcpy(utf16.data(), *S().scrapHandle + at, utf16.size() * sizeof(char16_t));
    return TbUtf16ToUtf8(utf16);
  }
  if (int32_t at = FindBlock(kTbScrapText, &n); at >= 0) return TbMacRomanToUtf8(std::string(*S().scrapHandle + at, size_t(n)));
  return std::string();
}

bool SharedIsCurrent() { return S().scrapShareKnown && S().scrapSeenChanges == DisplayClipboardChangeCount(); }

// After the program changed the scrap: the screen's clipboard gets its text (an empty one for a
// scrap without text, so that other programs do not paste what it held before).
void ShareText() {
  std::string text = TextOfScrap();
  if (SharedIsCurrent() && text == S().scrapShared) return;
  DisplayPutClipboardText(text);
  S().scrapShared = text;
  S().scrapShareKnown = true;
  S().scrapSeenChanges = DisplayClipboardChangeCount();
}

// Before the scrap is read: a text that another program put on the screen's clipboard replaces it.
void TakeSharedText() {
  if (SharedIsCurrent()) return;
  std::string text;
  DisplayGetClipboardText(&text);
  S().scrapShareKnown = true;
  S().scrapSeenChanges = DisplayClipboardChangeCount();
  if (text == S().scrapShared) return;
  S().scrapShared = text;
  Empty();
  if (text.empty()) return;
  std::u16string utf16 = TbUtf8ToUtf16(text);
  std::string mac = TbUtf8ToMacRomanApproximately(text);
  if (Append(kTbScrapUnicodeText, utf16.data(), int32_t(utf16.size() * sizeof(char16_t))) == kTbNoErr)
    Append(kTbScrapText, mac.data(), int32_t(mac.size()));
}

}  // namespace

int32_t TbZeroScrap() {
  Empty();
  ShareText();
  return kTbNoErr;
}

int32_t TbPutScrap(int32_t length, TbTypeCode type, const void* source) {
  if (length < 0 || (length > 0 && !source)) return kTbParamErr;
  int32_t error = Append(type, source, length);
  if (error == kTbNoErr) ShareText();
  return error;
}

int32_t TbGetScrap(TbHandle destination, TbTypeCode type, int32_t* offset) {
  TakeSharedText();
  int32_t length = 0;
  int32_t at = FindBlock(type, &length);
  if (at < 0) return kTbNoTypeErr;
  if (destination) {
    TbSetHandleSize(destination, length);
    if (TbOSErr error = TbMemError()) return error;
    if (length > 0) std::memcpy(*destination, *S().scrapHandle + at, size_t(length));
  }
  if (offset) *offset = at;
  return length;
}

const TbScrapStuff* TbInfoScrap() {
  TakeSharedText();
  S().scrapInfo.scrapHandle = S().scrapHandle;
  S().scrapInfo.scrapSize = S().scrapHandle ? TbGetHandleSize(S().scrapHandle) : 0;
  return &S().scrapInfo;
}
