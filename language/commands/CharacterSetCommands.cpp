// CharacterSetCommands: the table pairs the 103 characters both sets have by the standard
// correspondence and the 25 Macintosh characters without a Windows one with the 25 codes left, so
// that every text goes there and back unchanged but for its line ends and ellipses.
#include "language/commands/CharacterSetCommands.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbFloat.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// The keys under which the handlers below enter the command table; changing one moves its command
// to another number.
enum : int16_t {
  kCmdTickCount = 458,
  kCmdMilliseconds = 459,
  kCmdFontList = 460,
  kCmdFontNumber = 461,
  kCmdFontName = 462,
  kCmdMacToAnsi = 463,
  kCmdAnsiToMac = 464,
  kCmdTextToWebCharset = 519,
  kCmdTextFromWebCharset = 520,
  kCmdLayerString = 538,
  kCmdSquareRoot = 539,
};

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
// The ellipsis is caught before the table is consulted, so its entry there, 0x85, serves just the
// way back: Windows 0x85 becomes Macintosh 0xC9.
constexpr uint8_t kMacEllipsis = 0xC9;
// Caps the bytes a conversion command returns. It is applied after converting, so the cut can fall
// inside a CR LF pair or the three points of an ellipsis.
constexpr int32_t kTextLimit = 32000;
constexpr int16_t kLayerStringList = 8;

// Macintosh bytes 128 to 255 in the Windows code page.
constexpr uint8_t kMacToAnsi[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x95, 0xB6, 0xDF, 0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0xA4, 0xC6, 0xD8,
    0x81, 0xB1, 0x8D, 0x8E, 0xA5, 0xB5, 0x8F, 0x90, 0xDE, 0xFE, 0x9D, 0xAA, 0xBA, 0xA6, 0xE6, 0xF8,
    0xBF, 0xA1, 0xAC, 0xB2, 0x83, 0xB3, 0xFD, 0xAB, 0xBB, 0x85, 0xA0, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C,
    0x96, 0x97, 0x93, 0x94, 0x91, 0x92, 0xF7, 0xBE, 0xFF, 0x9F, 0xBD, 0x80, 0x8B, 0x9B, 0x8A, 0x9A,
    0x87, 0xB7, 0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,
    0xAD, 0xD2, 0xDA, 0xDB, 0xD9, 0xD0, 0x88, 0x98, 0xAF, 0xBC, 0xDD, 0xD7, 0xB8, 0x9E, 0xF0, 0xB9,
};

// Inverts kMacToAnsi once, on the first call. This relies on that table holding each code from 128
// to 255 exactly once: a repeated code would leave another one mapped to 0, and a code below 128
// would index outside the array.
const std::array<uint8_t, 128>& AnsiToMacTable() {
  static const std::array<uint8_t, 128> table = [] {
    std::array<uint8_t, 128> t{};
    // For i = 0 the Windows code is 0xC4, so slot 0x44 receives 0x80 and Windows 0xC4 reads back
    // as Macintosh 0x80.
    for (int i = 0; i < 128; ++i) t[size_t(kMacToAnsi[i] - 128)] = uint8_t(i + 128);
    return t;
  }();
  return table;
}

// Copies the text out and disposes the handle at once, so callers have no handle to release; a
// null handle gives an empty vector.
std::vector<uint8_t> TextParam(const CommandCall& call, int16_t n) {
  std::vector<uint8_t> bytes;
  if (TbHandle text = GetParamTextHandle(call, n)) {
    bytes.assign(*text, *text + TbGetHandleSize(text));
    DisposeMemHandle(text);
  }
  return bytes;
}

// Passes a fresh handle on as the result and does not dispose it here. If the allocation fails, an
// empty text is tried instead.
void SetResultBytes(CommandCall& call, const uint8_t* bytes, int32_t length) {
  TbHandle h = NewMemHandleQuiet(length);
  if (h && length > 0) std::memcpy(*h, bytes, size_t(length));
  SetResultTextHandle(call, h ? h : NewMemHandleQuiet(0));
}

void CmdMacToAnsi(CommandCall& call) {
  const std::vector<uint8_t> text = TextParam(call, 1);
  // Three bytes for each source byte is the worst case, a text made up of ellipses.
  std::vector<uint8_t> out(text.size() * 3);
  const int32_t length = MacToAnsiText(text.data(), out.data(), int32_t(text.size()));
  SetResultBytes(call, out.data(), std::min(length, kTextLimit));
}

// Converts within one buffer, which works because AnsiToMacText does not write ahead of the byte
// it reads.
void CmdAnsiToMac(CommandCall& call) {
  std::vector<uint8_t> text = TextParam(call, 1);
  const int32_t length = AnsiToMacText(text.data(), text.data(), int32_t(text.size()));
  SetResultBytes(call, text.data(), std::min(length, kTextLimit));
}

void CmdTickCount(CommandCall& call) { SetResultLong(call, int32_t(TbTickCount())); }

// Reads a monotonic clock, so setting the system time does not disturb differences between two
// readings; a single reading has no calendar meaning.
void CmdMilliseconds(CommandCall& call) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Keeps the low 32 bits: the result turns negative after 2^31 ms, about 24.8 days, and repeats
  // after about 49.7.
  SetResultLong(call, int32_t(uint32_t(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000)));
}

// The preset 0 is the answer if the lookup leaves the number unwritten.
void CmdFontNumber(CommandCall& call) {
  unsigned char name[256];
  GetParamText(call, 1, name);
  int16_t number = 0;
  TbGetFontNumber(name, &number);
  SetResultLong(call, number);
}

void CmdFontName(CommandCall& call) {
  unsigned char name[256] = {0};
  TbGetFontName(int16_t(GetParamLong(call, 1)), name);
  SetResultText(call, name);
}

// The order matters: the array is sized for the font count, its elements are set from 1 while it
// is the fetched array, and the last call stores it back into parameter 1.
void CmdFontList(CommandCall& call) {
  const int16_t count = TbCountFonts();
  PrepareTextArrayParameter(call, 1, count);
  unsigned char name[256];
  for (int16_t i = 1; i <= count; ++i) {
    TbGetIndexedFontName(i, name);
    SetFetchedTextArrayElement(i, name);
  }
  StoreTextArrayParameter(call, 1);
}

// The web character set is ISO Latin-1, which the toolbox's code page 1252 conversion gives for
// every character both sets hold, as the web server converts its pages.
void ConvertWebText(CommandCall& call, int32_t from, int32_t to) {
  const std::vector<uint8_t> text = TextParam(call, 1);
  VText converted;
  converted.AppendBytes(text.data(), int32_t(text.size()), from);
  // Allows two bytes for each character; the extra one keeps the buffer from being empty when the
  // text is.
  std::vector<uint8_t> out(size_t(converted.GetLength()) * 2 + 1);
  const int32_t length = converted.ToBuffer(out.data(), int32_t(out.size()), to);
  SetResultBytes(call, out.data(), std::min(length, kTextLimit));
}

void CmdTextToWebCharset(CommandCall& call) { ConvertWebText(call, kCharSetMac, kCharSetAnsi); }
void CmdTextFromWebCharset(CommandCall& call) { ConvertWebText(call, kCharSetAnsi, kCharSetMac); }

// OK starts false and turns true just for an index within the list, so a missing list or a bad
// index answers an empty text with OK false.
void CmdLayerString(CommandCall& call) {
  SetOK(false);
  const int32_t index = GetParamLong(call, 1);
  unsigned char text[256] = {0};
  TbHandle list = TbGetResource(kTbTypeStringList, kLayerStringList);
  int16_t count = 0;
  // The resource begins with its 16-bit count; a list too short to hold one keeps count at 0,
  // which rejects every index.
  if (list && *list && TbGetHandleSize(list) >= 2) std::memcpy(&count, *list, 2);
  if (index >= 1 && index <= count) {
    TbGetListItem(text, list, int16_t(index));
    SetOK(true);
  }
  SetResultText(call, text);
}

// A real keeps its fraction; a value with another tag goes through the long conversion first.
void CmdSquareRoot(CommandCall& call) {
  const LangValue* v = ParamValueAt(call, 1);
  const double value = v && v->tag == kLangReal ? v->real : double(GetParamLong(call, 1));
  SetResultReal(call, TbPower(value, 0.5));
}

}  // namespace

// Returns the bytes written, which can exceed length: the three bytes 41 0D C9 become the six
// bytes 41 0D 0A 2E 2E 2E. A length of 0 or less writes nothing and returns 0.
int32_t MacToAnsiText(const uint8_t* source, uint8_t* destination, int32_t length) {
  // Built apart, so that the destination may be the source.
  std::vector<uint8_t> out;
  // The test keeps a negative length from turning into a huge unsigned size. Growth from line ends
  // and ellipses is left to the vector.
  out.reserve(size_t(length > 0 ? length : 0));
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t c = source[i];
    if (c == kCarriageReturn) out.insert(out.end(), {kCarriageReturn, kLineFeed});
    else if (c == kMacEllipsis) out.insert(out.end(), {'.', '.', '.'});
    else out.push_back(c < 128 ? c : kMacToAnsi[c - 128]);
  }
  std::copy(out.begin(), out.end(), destination);
  return int32_t(out.size());
}

// Returns the shortened length: 41 0D 0A 42 becomes 41 0D 42, so 3. The write index n never passes
// the read index i, which is what lets source and destination be the same buffer. Three points
// stay three points.
int32_t AnsiToMacText(const uint8_t* source, uint8_t* destination, int32_t length) {
  int32_t n = 0;
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t c = source[i];
    if (c == kLineFeed) continue;
    destination[n++] = c < 128 ? c : AnsiToMacTable()[c - 128];
  }
  return n;
}

void RegisterCharacterSetCommands() {
  RegisterCommandRoutine(kCmdTickCount, CmdTickCount);
  RegisterCommandRoutine(kCmdMilliseconds, CmdMilliseconds);
  RegisterCommandRoutine(kCmdFontNumber, CmdFontNumber);
  RegisterCommandRoutine(kCmdFontName, CmdFontName);
  RegisterCommandRoutine(kCmdMacToAnsi, CmdMacToAnsi);
  RegisterCommandRoutine(kCmdAnsiToMac, CmdAnsiToMac);
  RegisterCommandRoutine(kCmdFontList, CmdFontList);
  RegisterCommandRoutine(kCmdTextToWebCharset, CmdTextToWebCharset);
  RegisterCommandRoutine(kCmdTextFromWebCharset, CmdTextFromWebCharset);
  RegisterCommandRoutine(kCmdLayerString, CmdLayerString);
  RegisterCommandRoutine(kCmdSquareRoot, CmdSquareRoot);
}
