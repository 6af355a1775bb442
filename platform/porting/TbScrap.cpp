// The scrap keeps its blocks in host order: it lives in memory only. Its text and its picture are
// shared with the screen's clipboard by comparing them rather than by owning the clipboard, so that
// the clipboard's echo of the program's own is never taken for another program's.
#include "platform/porting/TbScrap.h"

#include <algorithm>
#include <climits>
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

// The desktop's programs end lines with LF; a lone CR of the scrap becomes one.
std::string DesktopLineEnds(std::string text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
  return text;
}

// And back: CR LF and a lone LF become the scrap's CR.
std::string ScrapLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\n' ? '\r' : text[i];
  }
  return out;
}

// The scrap's text in UTF-8: from 'utxt' when it has one, else from 'TEXT'.
std::string TextOfScrap() {
  int32_t n = 0;
  if (int32_t at = FindBlock(kTbScrapUnicodeText, &n); at >= 0) {
    std::u16string utf16(size_t(n) / sizeof(char16_t), u'\0');
    std::memcpy(utf16.data(), *S().scrapHandle + at, utf16.size() * sizeof(char16_t));
    return DesktopLineEnds(TbUtf16ToUtf8(utf16));
  }
  if (int32_t at = FindBlock(kTbScrapText, &n); at >= 0)
    return DesktopLineEnds(TbMacRomanToUtf8(std::string(*S().scrapHandle + at, size_t(n))));
  return std::string();
}

bool IsText(TbTypeCode type) { return type == kTbScrapText || type == kTbScrapUnicodeText; }

const TbScrapPictureConverters& Converters() { return CurrentPortingState().started.scrapPictures; }

// The scrap's blocks other than its text, each type once (its first block), as the clipboard's
// items: the picture as a PNG file (left out without the converters), the others as they are.
std::vector<DisplayClipboardItem> ItemsOfScrap() {
  std::vector<DisplayClipboardItem> items;
  TbHandle h = S().scrapHandle;
  if (!h) return items;
  std::vector<TbTypeCode> seen;
  const int32_t size = TbGetHandleSize(h);
  for (int32_t at = 0; size - at >= kBlockHead;) {
    TbTypeCode type;
    int32_t n;
    std::memcpy(&type, *h + at, sizeof type);
    std::memcpy(&n, *h + at + 4, sizeof n);
    if (n < 0 || n > size - at - kBlockHead) break;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(*h + at + kBlockHead);
    if (!IsText(type) && std::find(seen.begin(), seen.end(), type) == seen.end()) {
      seen.push_back(type);
      DisplayClipboardItem item{ClipboardFormatForType(type), {}};
      if (type != kTbScrapPicture) item.data.assign(data, data + n);
      else if (!Converters().toPng || !Converters().toPng(data, n, &item.data)) item.data.clear();
      if (!item.data.empty()) items.push_back(std::move(item));
    }
    at += kBlockHead + n + (n & 1);
  }
  return items;
}

bool SameItems(const std::vector<DisplayClipboardItem>& a, const std::vector<DisplayClipboardItem>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].target != b[i].target || a[i].data != b[i].data) return false;
  return true;
}

bool SharedIsCurrent() { return S().scrapShareKnown && S().scrapSeenChanges == DisplayClipboardChangeCount(); }

// After the program changed the scrap: the screen's clipboard gets its picture with its text, or its
// text alone (an empty one for a scrap without either, so that other programs do not paste what it
// held before).
void ShareText() {
  std::string text = TextOfScrap();
  std::vector<DisplayClipboardItem> items = ItemsOfScrap();
  if (SharedIsCurrent() && text == S().scrapShared && SameItems(items, S().scrapSharedItems)) return;
  if (items.empty()) DisplayPutClipboardText(text);
  else DisplayPutClipboardItems(items, text);
  S().scrapShared = text;
  S().scrapSharedItems = std::move(items);
  S().scrapShareKnown = true;
  S().scrapSeenChanges = DisplayClipboardChangeCount();
}

void AppendText(const std::string& desktopText) {
  if (desktopText.empty()) return;
  const std::string text = ScrapLineEnds(desktopText);
  std::u16string utf16 = TbUtf8ToUtf16(text);
  std::string mac = TbUtf8ToMacRomanApproximately(text);
  if (Append(kTbScrapUnicodeText, utf16.data(), int32_t(utf16.size() * sizeof(char16_t))) == kTbNoErr)
    Append(kTbScrapText, mac.data(), int32_t(mac.size()));
}

// An item another program put there, as a block of its type: a PNG file as the scrap's picture.
void AppendItem(const DisplayClipboardItem& item) {
  const TbTypeCode type = ClipboardTypeForFormat(item.target);
  if (!type || item.data.empty() || item.data.size() > size_t(INT32_MAX / 2)) return;
  if (type != kTbScrapPicture) {
    Append(type, item.data.data(), int32_t(item.data.size()));
    return;
  }
  if (!Converters().fromPng) return;
  TbHandle picture = Converters().fromPng(item.data.data(), int32_t(item.data.size()));
  if (!picture) return;
  Append(kTbScrapPicture, *picture, TbGetHandleSize(picture));
  TbDisposeHandle(picture);
}

// What the clipboard holds besides its text in the types of the scrap; an owner that lists no
// targets is still asked for a picture.
std::vector<DisplayClipboardItem> SharedItems() {
  std::vector<DisplayClipboardItem> items;
  std::vector<std::string> targets = DisplayClipboardTargets();
  if (targets.empty()) targets.push_back(ClipboardFormatForType(kTbScrapPicture));
  std::vector<TbTypeCode> seen;
  for (const std::string& target : targets) {
    const TbTypeCode type = ClipboardTypeForFormat(target);
    if (!type || std::find(seen.begin(), seen.end(), type) != seen.end()) continue;
    if (type == kTbScrapPicture && !Converters().fromPng) continue;
    DisplayClipboardItem item{target, {}};
    if (!DisplayGetClipboardItem(target, &item.data)) continue;
    seen.push_back(type);
    items.push_back(std::move(item));
  }
  return items;
}

// Before the scrap is read: what another program put on the screen's clipboard replaces it.
void TakeSharedText() {
  if (SharedIsCurrent()) return;
  std::string text;
  DisplayGetClipboardText(&text);
  std::vector<DisplayClipboardItem> items = SharedItems();
  S().scrapShareKnown = true;
  S().scrapSeenChanges = DisplayClipboardChangeCount();
  if (text == S().scrapShared && SameItems(items, S().scrapSharedItems)) return;
  S().scrapShared = text;
  S().scrapSharedItems = items;
  Empty();
  for (const DisplayClipboardItem& item : items) AppendItem(item);
  AppendText(text);
}

}  // namespace

std::string ClipboardFormatForType(TbTypeCode type) {
  if (IsText(type)) return std::string();
  if (type == kTbScrapPicture) return "image/png";
  if (type == kTbScrapRichText) return "text/rtf";
  std::string name = "MAC ";
  for (int shift = 24; shift >= 0; shift -= 8) name += char((type >> shift) & 0xFF);
  return name;
}

TbTypeCode ClipboardTypeForFormat(const std::string& target) {
  if (target == "image/png") return kTbScrapPicture;
  if (target == "text/rtf" || target == "application/rtf") return kTbScrapRichText;
  if (target.size() != 8 || target.compare(0, 4, "MAC ") != 0) return 0;
  TbTypeCode type = 0;
  for (int i = 4; i < 8; ++i) type = type << 8 | uint8_t(target[size_t(i)]);
  return IsText(type) ? 0 : type;
}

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
