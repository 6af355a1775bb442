// The scrap keeps its blocks in host order: it lives in memory only. Its text and its picture are
// shared with the screen's clipboard by comparing them rather than by owning the clipboard, so that
// the clipboard's echo of the program's own is never taken for another program's.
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

const TbScrapPictureConverters& Converters() { return CurrentPortingState().started.scrapPictures; }

// The scrap's picture as a PNG file; empty without one or without the converters.
std::vector<uint8_t> ImageOfScrap() {
  std::vector<uint8_t> png;
  int32_t n = 0;
  const int32_t at = FindBlock(kTbScrapPicture, &n);
  if (at < 0 || !Converters().toPng) return png;
  if (!Converters().toPng(reinterpret_cast<const uint8_t*>(*S().scrapHandle + at), n, &png)) png.clear();
  return png;
}

bool SharedIsCurrent() { return S().scrapShareKnown && S().scrapSeenChanges == DisplayClipboardChangeCount(); }

// After the program changed the scrap: the screen's clipboard gets its picture with its text, or its
// text alone (an empty one for a scrap without either, so that other programs do not paste what it
// held before).
void ShareText() {
  std::string text = TextOfScrap();
  std::vector<uint8_t> image = ImageOfScrap();
  if (SharedIsCurrent() && text == S().scrapShared && image == S().scrapSharedImage) return;
  if (image.empty()) DisplayPutClipboardText(text);
  else DisplayPutClipboardImage(image, text);
  S().scrapShared = text;
  S().scrapSharedImage = std::move(image);
  S().scrapShareKnown = true;
  S().scrapSeenChanges = DisplayClipboardChangeCount();
}

void AppendText(const std::string& text) {
  if (text.empty()) return;
  std::u16string utf16 = TbUtf8ToUtf16(text);
  std::string mac = TbUtf8ToMacRomanApproximately(text);
  if (Append(kTbScrapUnicodeText, utf16.data(), int32_t(utf16.size() * sizeof(char16_t))) == kTbNoErr)
    Append(kTbScrapText, mac.data(), int32_t(mac.size()));
}

// A PNG file another program put there, as the scrap's picture.
void AppendImage(const std::vector<uint8_t>& png) {
  if (png.empty() || !Converters().fromPng) return;
  TbHandle picture = Converters().fromPng(png.data(), int32_t(png.size()));
  if (!picture) return;
  Append(kTbScrapPicture, *picture, TbGetHandleSize(picture));
  TbDisposeHandle(picture);
}

// Before the scrap is read: what another program put on the screen's clipboard replaces it.
void TakeSharedText() {
  if (SharedIsCurrent()) return;
  std::string text;
  std::vector<uint8_t> image;
  DisplayGetClipboardText(&text);
  if (Converters().fromPng) DisplayGetClipboardImage(&image);
  S().scrapShareKnown = true;
  S().scrapSeenChanges = DisplayClipboardChangeCount();
  if (text == S().scrapShared && image == S().scrapSharedImage) return;
  S().scrapShared = text;
  S().scrapSharedImage = image;
  Empty();
  AppendImage(image);
  AppendText(text);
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

void TbSetScrapPictureConverters(const TbScrapPictureConverters& converters) {
  CurrentPortingState().started.scrapPictures = converters;
}

const TbScrapStuff* TbInfoScrap() {
  TakeSharedText();
  S().scrapInfo.scrapHandle = S().scrapHandle;
  S().scrapInfo.scrapSize = S().scrapHandle ? TbGetHandleSize(S().scrapHandle) : 0;
  return &S().scrapInfo;
}
