/*
 * Supplies the parts of a styled-text editor that do not depend on how the text is kept: reading
 * stored styled text, converting characters and colours, refreshing style commands and stacking
 * selections. Text and styles belong to the deriving editor; SetTextBytes, GetTextBlock and
 * ApplyStyleRuns do nothing at this level. LoadStyledText chooses a form by type, and each form
 * puts its text in with SetTextBytes before it calls ApplyStyleRuns, because the runs count
 * positions in that text. The "HE" forms have their styles rearranged into the entry layout that
 * WriteStyleScrap produces.
 */
#include "toolbox/text/VTextEditorImp.h"

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr uint32_t kTypeStyl = 0x7374796C, kTypeText = 0x54455854;  // 'styl', 'TEXT'
constexpr uint32_t kHeCode = 0x4845;                                   // "HE"
// Position 4, line height 2, ascent 2, font 2, face 1, filler 1, size 2 and three colour parts of
// 2 bytes make 20.
constexpr size_t kScrapEntry = 20;

// Reads the highest byte first, whatever the machine's own order. The caller must have checked
// that the bytes are there.
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
void Put16(std::vector<uint8_t>& out, uint32_t v) { out.push_back(uint8_t(v >> 8)), out.push_back(uint8_t(v)); }

// Reads forward through a block, refusing to pass its end.
struct Reader {
  const std::vector<uint8_t>& data;
  size_t at = 0;
  // Compares n with what remains instead of adding it to at, so a huge stored length cannot
  // overflow the sum.
  bool Has(size_t n) const { return n <= data.size() - at; }
  bool Skip(size_t n) { return Has(n) ? (at += n, true) : false; }
  bool Take32(uint32_t* v) {
    if (!Has(4)) return false;
    *v = Get32(data.data() + at);
    at += 4;
    return true;
  }
};

// Red sits in the lowest byte: 0x12, 0x34, 0x56 gives 0x563412.
uint32_t WindowsColor(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}

}  // namespace

std::vector<uint8_t> WriteStyleScrap(const std::vector<VTextStyleRun>& runs) {
  std::vector<uint8_t> out;
  Put16(out, uint32_t(runs.size()));
  for (const VTextStyleRun& r : runs) {
    // The 32-bit position goes out as two halves, high half first; Put16 keeps just the low 16
    // bits of what it is given.
    Put16(out, uint32_t(r.first) >> 16), Put16(out, uint32_t(r.first));
    Put16(out, uint16_t(r.lineHeight)), Put16(out, uint16_t(r.ascent)), Put16(out, uint16_t(r.font));
    out.push_back(r.face), out.push_back(0);
    Put16(out, uint16_t(r.size)), Put16(out, r.red), Put16(out, r.green), Put16(out, r.blue);
  }
  return out;
}

bool ReadStyleScrap(const uint8_t* data, size_t size, std::vector<VTextStyleRun>& runs) {
  // After a refusal for a negative position, runs still holds the entries read before it, so
  // callers must go by the answer and not by the vector.
  runs.clear();
  if (size < 2) return false;
  const size_t count = Get16(data);
  // Dividing the space keeps the test free of overflow: 42 bytes hold (42 - 2) / 20 = 2 entries,
  // so a count of 3 is refused. Bytes after the last entry are ignored.
  if (count > (size - 2) / kScrapEntry) return false;
  for (size_t n = 0; n < count; ++n) {
    const uint8_t* p = data + 2 + n * kScrapEntry;
    VTextStyleRun r;
    r.first = int32_t(Get32(p));
    r.lineHeight = int16_t(Get16(p + 4)), r.ascent = int16_t(Get16(p + 6)), r.font = int16_t(Get16(p + 8));
    r.face = p[10];
    r.size = int16_t(Get16(p + 12));
    r.red = Get16(p + 14), r.green = Get16(p + 16), r.blue = Get16(p + 18);
    if (r.first < 0) return false;
    runs.push_back(r);
  }
  return true;
}

VTextEditorImp::VTextEditorImp(VFrame* parent, bool verticalBar, bool horizontalBar)
    : VViewScroller(parent, verticalBar, horizontalBar, false) {}

VTextEditorImp::~VTextEditorImp() = default;

void VTextEditorImp::SetChanged(bool on) {
  changed = on ? 1 : 0;
  // Sent each time the flag is set, even if it was set already, but not when it is cleared. A
  // changeMessage of 0 means no message.
  if (on && changeMessage != 0 && GetParent()) GetParent()->SendMessage(this, changeMessage, 0);
}

// An editor has to override this: SetText and the loaders all deliver their text through it.
bool VTextEditorImp::SetTextBytes(const uint8_t*, int32_t, int16_t) { return false; }

bool VTextEditorImp::SetText(const VString& text, int16_t mode) {
  const std::vector<uint8_t> bytes = [&] {
    // The buffer starts with two bytes a character and one more, so 10 characters get 21; the
    // answer of ToBuffer then cuts it to the bytes used.
    std::vector<uint8_t> b(size_t(text.GetLength()) * 2 + 1);
    b.resize(size_t(text.ToBuffer(b.data(), int32_t(b.size()), kCharSetMac)));
    return b;
  }();
  return SetTextBytes(bytes.data(), int32_t(bytes.size()), mode);
}

std::vector<uint8_t> VTextEditorImp::GetTextBlock(bool) { return {}; }

void VTextEditorImp::GetTextInto(VString& text, bool whole) {
  const std::vector<uint8_t> block = GetTextBlock(whole);
  text.FromChars(block.data(), 0, int32_t(block.size()), kCharSetMac);
}

std::vector<uint8_t> VTextEditorImp::GetTextBlockAgain(bool) { return {}; }
bool VTextEditorImp::SetTextBytesAgain(const uint8_t*, int32_t, int16_t) { return false; }

bool VTextEditorImp::LoadStyledText(const VTypedDataSource& source, uint32_t type, int32_t index, int16_t mode) {
  bool done = false;
  std::vector<uint8_t> data;
  if (type == kTypeStyl || type == kTypeText) {
    std::vector<uint8_t> styles;
    // Missing styles do not stop the load; the text then goes in without them. A missing text
    // does.
    const bool hasStyles = type == kTypeStyl && source.GetData(kTypeStyl, index, styles);
    if (source.GetData(kTypeText, index, data)) {
      done = SetTextBytes(data.data(), int32_t(data.size()), mode);
      if (done && hasStyles) ApplyStyleRuns(styles.data(), styles.size(), mode);
    }
  } else if ((type >> 16) == kHeCode || (type & 0xFFFF) == kHeCode) {
    done = source.GetData(type, index, data) && LoadHeForm(data, mode);
  }
  // A failed load still passes an empty text on, so in mode 1 the old text is replaced by nothing.
  // An override of SetTextBytes must therefore accept a null pointer with length 0.
  if (!done) SetTextBytes(nullptr, 0, mode);
  return done;
}

bool VTextEditorImp::LoadHeForm(const std::vector<uint8_t>& data, int16_t mode) {
  if (data.size() < 4) return false;
  // The version is in the third and fourth bytes. Version 1 has a layout of its own, 0 is refused,
  // and the rest go on to the second form below.
  const uint16_t version = Get16(data.data() + 2);
  if (version == 0) return false;
  Reader in{data};
  if (version == 1) {
    uint32_t length = 0, styleSize = 0;
    if (data.size() < 5 || !in.Skip(4) || !in.Take32(&length) || !in.Has(length)) return false;
    const size_t textAt = in.at;
    // Text of odd length is followed by a filler byte: with length 5 the text fills bytes 8 to 12,
    // byte 13 is skipped and the style size starts at 14.
    if (!in.Skip(length) || ((length & 1) && !in.Skip(1)) || !in.Take32(&styleSize) || !in.Has(styleSize))
      return false;
    const size_t styleAt = in.at;
    // From here on the text is in place, so unusable style data ends the load with the text's own
    // result and leaves it unstyled.
    const bool done = SetTextBytes(data.data() + textAt, int32_t(length), mode);
    // The style record: run count, style count, 16 bytes, the runs; then 4 bytes and the style table.
    if (!done || styleSize < 20) return done;
    const uint8_t* record = data.data() + styleAt;
    const size_t runCount = Get16(record);
    // Each run takes 4 bytes after the first 20, so a record of 28 bytes can hold two.
    if (runCount > (styleSize - 20) / 4) return done;
    Reader table{data, styleAt + styleSize + (styleSize & 1)};
    if (!table.Skip(4)) return done;
    const size_t entries = (data.size() - table.at) / 18;
    std::vector<uint8_t> scrap;
    Put16(scrap, uint32_t(runCount));
    for (size_t n = 0; n < runCount; ++n) {
      const uint8_t* run = record + 20 + n * 4;
      const size_t style = Get16(run + 2);
      if (style >= entries) return done;
      // Positions are 16 bits wide here and 32 in a scrap entry, so a zero high half goes in
      // front.
      Put16(scrap, 0), Put16(scrap, Get16(run));
      // The first 2 bytes of an 18-byte table entry are passed over. The other 16 already run from
      // line height to blue as in a scrap, and with the 4-byte position they make a full 20-byte
      // entry.
      const uint8_t* entry = data.data() + table.at + style * 18 + 2;
      scrap.insert(scrap.end(), entry, entry + 16);
    }
    ApplyStyleRuns(scrap.data(), scrap.size(), mode);
    return done;
  }
  uint32_t code = 0, marker = 0, scrapSize = 0, textSize = 0;
  // Nothing has been taken from the reader yet, so this value covers the first four bytes and its
  // low half is the version tested above.
  if (!in.Take32(&code) || ((code >> 16) != kHeCode && (code & 0xFFFF) != kHeCode)) return false;
  if (!in.Take32(&marker) || marker != 128) return false;
  if (!in.Take32(&scrapSize) || !in.Has(scrapSize)) return false;
  // A copy, because the loop below rewrites face bytes and data is const. Entries start at 2,
  // after the count; within each, byte 10 is the face and byte 11 the filler.
  std::vector<uint8_t> scrap(data.begin() + long(in.at), data.begin() + long(in.at + scrapSize));
  in.Skip(scrapSize);
  // In this form a filler byte that is not 0 carries the face.
  for (size_t at = 2; at + kScrapEntry <= scrap.size(); at += kScrapEntry)
    if (scrap[at + 11] != 0) scrap[at + 10] = scrap[at + 11], scrap[at + 11] = 0;
  if (!in.Take32(&textSize) || !in.Has(textSize)) return false;
  const size_t textAt = in.at;
  in.Skip(textSize);
  if (!SetTextBytes(data.data() + textAt, int32_t(textSize), mode)) return false;
  ApplyStyleRuns(scrap.data(), scrap.size(), mode);
  uint32_t values[4] = {};
  // The four closing values are optional: if they run short the load still succeeds and the
  // selection is left alone. Only the last two are used.
  for (uint32_t& v : values)
    if (!in.Take32(&v)) return true;
  SetSelection(int32_t(values[2]), int32_t(values[3]));
  return true;
}

void VTextEditorImp::SetBackColorRGB(uint8_t red, uint8_t green, uint8_t blue) {
  SetBackColor(WindowsColor(red, green, blue));
}

void VTextEditorImp::SetTextColorRGB(uint8_t red, uint8_t green, uint8_t blue) {
  SetTextColor(WindowsColor(red, green, blue));
}

void VTextEditorImp::ApplyDefaultFont(int16_t) {
  // No look answers fonts by kind here: the system dialog font.
  VText name;
  name.FromCString("MS Sans Serif", kCharSetMac);
  SetPlain();
  SetFontByName(name);
  SetFontSize(8);
  SetBold(false);
  SetItalic(false);
}

void VTextEditorImp::SetFontByName(const VString& name) {
  // A Pascal string has a length byte and up to 255 characters, which makes 256.
  unsigned char pascal[256] = {};
  name.ToPString(pascal, 255, kCharSetMac);
  int16_t number = 0;
  TbGetFontNumber(pascal, &number);
  SetFont(number);
}

namespace {
uint32_t ColorOfNumber(int16_t number, bool background) {
  int32_t fore = 0, back = 0;
  // Only the side asked for gets the colour number; the other is passed as 0 and its result is not
  // used.
  ColorNumbersToLongs(background ? 0 : number, background ? number : 0, &fore, &back);
  const int32_t rgb = background ? back : fore;
  // A negative result counts as no colour and becomes white for a background and black for text.
  // Otherwise red is in the third byte, so 0xFF8000 turns into 0x0080FF.
  if (rgb < 0) return background ? 0xFFFFFF : 0;
  return WindowsColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}
}  // namespace

void VTextEditorImp::SetBackColorIndex(int16_t colorNumber) { SetBackColor(ColorOfNumber(colorNumber, true)); }
void VTextEditorImp::SetTextColorIndex(int16_t colorNumber) { SetTextColor(ColorOfNumber(colorNumber, false)); }

void VTextEditorImp::UpdateStyleCommands() {
  VText name;
  uint8_t face = 0;
  int16_t size = 0;
  uint32_t color = 0;
  // The getters' answers, whether the value is uniform over the selection, are not used: a mixed
  // selection shows whatever value the getter stored.
  GetFontName(name);
  GetFace(&face);
  GetFontSize(&size);
  GetTextColor(&color);
  if (VCommand* c = GetCommand(kCommandFontName)) c->SetText(this, name, 0);
  // A face of 5 is 1 + 4, so bold and underline get 1 and italic gets 0. A command that GetCommand
  // does not find is passed over.
  const struct { int32_t command; uint8_t bit; } faces[] = {
      {kCommandBold, kFaceBold}, {kCommandItalic, kFaceItalic}, {kCommandUnderline, kFaceUnderline}};
  for (const auto& f : faces)
    if (VCommand* c = GetCommand(f.command)) c->SetLong(this, (face & f.bit) ? 1 : 0, 0);
  // The size command's value is the size plus 600, so size 12 is sent as 612.
  if (VCommand* c = GetCommand(kCommandSize)) c->SetLong(this, 600 + size, 0);
  if (VCommand* c = GetCommand(kCommandColor)) c->SetLong(this, int32_t(color), 0);
}

void VTextEditorImp::CollapseSelection(bool atEnd) {
  // kTextEnd saves asking for the length; SetSelection has to take it as the end of the text.
  const int32_t p = atEnd ? kTextEnd : 0;
  SetSelection(p, p);
}

void VTextEditorImp::PushSelection() {
  int32_t first = 0, last = 0;
  GetSelection(&first, &last);
  // Both vectors grow and shrink together, so nested pairs of calls unwind in reverse order. The
  // positions are plain numbers and do not follow changes made to the text in between.
  selectionStarts.push_back(first);
  selectionEnds.push_back(last);
}

void VTextEditorImp::PopSelection() {
  if (selectionStarts.empty()) return;
  const int32_t first = selectionStarts.back(), last = selectionEnds.back();
  selectionStarts.pop_back();
  selectionEnds.pop_back();
  SetSelection(first, last);
}

// The loaders ignore this answer, so an editor without styles still loads the text.
bool VTextEditorImp::ApplyStyleRuns(const uint8_t*, size_t, int16_t) { return false; }
std::vector<uint8_t> VTextEditorImp::GetStyleScrap() { return {}; }
