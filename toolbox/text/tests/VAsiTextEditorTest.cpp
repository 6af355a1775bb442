/*
 * Drives a VAsiTextEditor with injected keys, clicks and drops and checks the text, selection,
 * styles, undo and change flag that result. The fixture hangs the editor under a ChangeListener,
 * which counts the change messages on their way up to VView. Tests that type call Focus first,
 * then read the outcome back through Text and Selection. For stored text, VersionOne and
 * VersionTwo build big-endian blocks byte by byte, a Source hands them out by type and index, and
 * LoadStyledText reads them into the same editor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/VAsiTextEditor.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

// The fixture gives this code to SetChangeMessage and the listener compares against it, so other
// messages passing through are not counted.
constexpr int32_t kChangeMessage = 7001;

// The editor's parent: counts the change messages it hears.
class ChangeListener : public VView {
 public:
  ChangeListener(VFrame* parent, const VShape* shape) : VView(parent, shape) {}
  // Children are numbered from 1, and the loop ends only because a deleted child leaves its
  // parent's list, which makes the next one number 1. The editor is freed here, so the fixture
  // must not delete it as well.
  ~ChangeListener() override {
    while (CountChildren() > 0) delete GetChild(1);
  }
  // Counting does not consume the message: every code, the counted one too, still goes to VView
  // and returns its result.
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    if (code == kChangeMessage) ++changes;
    return VView::SendMessage(sender, code, parameter);
  }
  int changes = 0;
};

// Typed data by type and index.
class Source : public VTypedDataSource {
 public:
  // The first entry with both the type and the index wins, so a later duplicate is never seen. On
  // a miss the caller's vector is left as it was and only the result tells.
  bool GetData(uint32_t type, int32_t index, std::vector<uint8_t>& data) const override {
    for (const auto& e : entries)
      if (e.type == type && e.index == index) return data = e.bytes, true;
    return false;
  }
  struct Entry {
    uint32_t type;
    int32_t index;
    std::vector<uint8_t> bytes;
  };
  std::vector<Entry> entries;
};

// Packs four characters with the first in the highest byte, so "TEXT" gives 0x54455854. The
// reference to an array of five (four letters and the closing zero) makes a code of another length
// fail to compile.
constexpr uint32_t Code(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}
// High byte first: 0x48450002 is appended as 48 45 00 02.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}
// Keeps only the low 16 bits of the value, high byte first.
void Put16(std::vector<uint8_t>& out, uint32_t v) { out.push_back(uint8_t(v >> 8)), out.push_back(uint8_t(v)); }
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Each test gets a new listener and editor. The change message is set last in SetUp, after the
// placing and sizing, so those steps run before the listener's code is known to the editor.
class VAsiTextEditorTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    const VRect place(0, 0, 400, 300);
    listener = new ChangeListener(host, &place);
    editor = new VAsiTextEditor(listener, true, false);
    editor->SetPosition(10, 10, kRedrawNone);
    editor->SetSize(220, 120, kRedrawNone);
    editor->SetChangeMessage(kChangeMessage);
  }
  // The argument true asks for the whole text; with false the editor gives only the selected part.
  std::string Text() {
    const std::vector<uint8_t> block = editor->GetTextBlock(true);
    return std::string(block.begin(), block.end());
  }
  // Every character goes out with key code 0, so the text has to come from the character alone.
  // The cast keeps a byte above 127 from turning negative.
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) Key(uint8_t(*p), 0);
    Deliver();
  }
  // The click also places the caret, so a selection that a test needs has to be set after this
  // call.
  void Focus() {
    const DisplayPoint at = At(*editor->GetZone(), 5, 5);
    Click(at.h, at.v);
    Deliver();
  }
  std::pair<int32_t, int32_t> Selection() {
    int32_t first = 0, last = 0;
    editor->GetSelection(&first, &last);
    return {first, last};
  }
  // Forces a redraw and delivers it before reading, as the count comes from the pixels really on
  // the screen. Each point of the zone is turned into a screen point first.
  int DarkPixels() {
    VAsiTextZone* edit = editor->GetZone();
    edit->Invalidate(kRedrawNow);
    Deliver();
    int dark = 0;
    for (int y = 0; y < edit->GetHeight(); ++y)
      for (int x = 0; x < edit->GetWidth(); ++x) {
        const DisplayPoint at = At(*edit, x, y);
        const uint32_t p = DisplayGetScreenPixel(at.h, at.v);
        // Dark means that red, green and blue are each below 100: 0x636363 counts and 0x646464
        // does not. The lighter edge pixels of smoothed letters therefore drop out.
        if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
      }
    return dark;
  }
  // Returns false when the editor refuses the bytes. Mode 1 replaces the whole text; the length is
  // passed on its own, so an empty string is a valid way to clear it.
  bool SetBytes(const std::string& s, int16_t mode) {
    return editor->SetTextBytes(reinterpret_cast<const uint8_t*>(s.data()), int32_t(s.size()), mode);
  }

  ChangeListener* listener = nullptr;
  VAsiTextEditor* editor = nullptr;
};

// Follows one word through typing, undo and the change message. The steps build on each other: the
// text is "Grac" from the second undo to the end.
TEST_F(VAsiTextEditorTest, TypedTextIsDrawnUndoneAndRedoneAndTellsTheParent) {
  Focus();
  ASSERT_TRUE(editor->GetZone()->IsFocused());
  Type("Grace");
  EXPECT_EQ(Text(), "Grace");
  EXPECT_TRUE(editor->IsChanged());
  EXPECT_EQ(listener->changes, 5) << "each typed character is a change";
  EXPECT_GT(DarkPixels(), 20) << "the text is drawn";
  // The character 8 comes with the key code of Backspace, unlike the letters, which are sent with
  // code 0.
  Key(8, 0x33);  // backspace
  EXPECT_EQ(Text(), "Grac");
  // One level is kept, and Undo swaps it with the present state: "Grac" becomes "Grace", and the
  // next call gives "Grac" again.
  editor->Undo();
  EXPECT_EQ(Text(), "Grace") << "undo brings back the text before the last edit";
  editor->Undo();
  EXPECT_EQ(Text(), "Grac") << "a second undo redoes";
  // The flag is cleared first so that SetChanged(true) below is a real change; only the message
  // code 0 can then explain the silence.
  editor->SetChanged(false);
  editor->SetChangeMessage(0);
  const int before = listener->changes;
  editor->SetChanged(true);
  EXPECT_EQ(listener->changes, before) << "without a change message nothing is sent";
  // A key the Macintosh character set does not hold is not typed.
  Key(0, 0);
  EXPECT_EQ(Text(), "Grac");
  // A command key is left to the menus.
  editor->SetSelection(0, 4);
  // All four letters are selected, so a typed x would leave "x" and show at once.
  Key('x', 7, kDisplayCmdKey);
  EXPECT_EQ(Text(), "Grac");
}

// The limit is inclusive: a text of exactly kAsiTextLimit characters loads, and one more is
// refused as a whole instead of being cut.
TEST_F(VAsiTextEditorTest, TheTextStaysWithinItsLimit) {
  std::string full;
  while (full.size() < size_t(kAsiTextLimit)) full += "words ";
  // The loop adds five characters at a time and may overshoot, so the string is trimmed to the
  // exact limit.
  full.resize(size_t(kAsiTextLimit));
  EXPECT_FALSE(SetBytes(full + "a", 1)) << "a text over the limit is refused";
  EXPECT_EQ(Text(), "");
  ASSERT_TRUE(SetBytes(full, 1));
  EXPECT_EQ(editor->GetLength(true), kAsiTextLimit);
  Focus();
  // Moves the caret to the end, so the key that follows would lengthen the text and not replace a
  // selection.
  editor->CollapseSelection(true);
  Key('b', 11);
  EXPECT_EQ(editor->GetLength(true), kAsiTextLimit) << "a key past the limit changes nothing";
  // The range -1, -1 stands for the current selection, here an empty one, so two characters would
  // be added to a full text.
  EXPECT_FALSE(editor->ReplaceRange(-1, -1, u"bb"));
  EXPECT_FALSE(SetBytes("b", 0));
  // Replacing a selection makes room.
  editor->SetSelection(0, 2);
  // The limit is checked on the resulting length: two characters leave, two come in, and "words"
  // becomes "cdrds".
  EXPECT_TRUE(editor->ReplaceRange(-1, -1, u"cd"));
  EXPECT_EQ(editor->GetLength(true), kAsiTextLimit);
  EXPECT_EQ(Text().substr(0, 5), "cdrds");
}

TEST_F(VAsiTextEditorTest, SelectionsAreClampedPushedFoundAndReplaced) {
  ASSERT_TRUE(SetBytes("0123456789", 1));
  // Both ends are clamped to the ten characters, which gives 0 to 10 instead of a refusal.
  editor->SetSelection(-5, 100000);
  EXPECT_EQ(Selection(), std::make_pair(0, 10));
  editor->CollapseSelection(true);
  EXPECT_EQ(Selection(), std::make_pair(10, 10));
  editor->SetSelection(1, 2);
  // Saved selections form a stack: 1 to 2 is pushed before 3 to 5, so 3 to 5 comes back first.
  editor->PushSelection();
  editor->SetSelection(3, 5);
  editor->PushSelection();
  editor->SetSelection(0, 0);
  editor->PopSelection();
  EXPECT_EQ(Selection(), std::make_pair(3, 5));
  editor->PopSelection();
  EXPECT_EQ(Selection(), std::make_pair(1, 2));
  VText digits;
  digits.FromCString("012", kCharSetMac);
  // With true as the last argument the match is also selected, here the three characters from 0.
  EXPECT_EQ(editor->Find(0, digits, true), 0);
  EXPECT_EQ(Selection(), std::make_pair(0, 3));
  digits.FromCString("89", kCharSetMac);
  EXPECT_EQ(editor->Find(0, digits, false), 8);
  // The match begins at 8, before the start at 9, and the search does not wrap around to it.
  EXPECT_EQ(editor->Find(9, digits, false), -1);
  // An empty search text is reported as not found, not as a match at the start.
  EXPECT_EQ(editor->Find(0, VText(), false), -1);
  editor->SetSelection(2, 4);
  EXPECT_TRUE(editor->ReplaceRange(-1, -1, u"ab"));
  EXPECT_EQ(Text(), "01ab456789");
  // The explicit range is used whatever is selected: "01" gives way to "X", leaving nine
  // characters, so the offset 50 below lies past the end.
  EXPECT_TRUE(editor->ReplaceRange(0, 2, u"X"));
  EXPECT_EQ(Text(), "Xab456789");
  EXPECT_FALSE(editor->ReplaceRange(50, 1, u"X")) << "a range past the end is refused";
  editor->SetSelection(1, 3);
  // All four bits of 0x6C (0x40, 0x20, 0x08 and 0x04) must be set; the mask leaves the others,
  // such as the paste bit 0x10, unchecked.
  EXPECT_EQ(editor->GetZone()->GetEditState() & 0x6C, 0x6C) << "text, and a selection";
  ASSERT_TRUE(SetBytes("", 1));
  // The state is compared whole below, so the undo left by the edits has to go first or its bits
  // would be set beside 0x10.
  editor->ForgetUndo();
  EXPECT_EQ(editor->GetZone()->GetEditState(), 0x10) << "an empty text can only be pasted into";
}

TEST_F(VAsiTextEditorTest, FacesToggleOverTheSelectionAndStyleUndoRestoresOnlyStyles) {
  ASSERT_TRUE(SetBytes("plain text", 1));
  editor->SetSelection(0, 3);
  editor->SetBold(true);
  editor->SetSelection(0, 10);
  uint8_t face = 0;
  // GetFace returns false when the selection mixes faces: characters 0 to 2 are bold here and 3 to
  // 9 are not.
  EXPECT_FALSE(editor->GetFace(&face)) << "partly bold";
  // The argument is not the wanted state. With false the call still toggles: a mixed selection
  // turns bold, and the same call again takes bold away.
  editor->SetBold(false);
  EXPECT_TRUE(editor->GetFace(&face));
  EXPECT_EQ(face & kFaceBold, kFaceBold) << "a partly bold selection becomes bold";
  editor->SetBold(false);
  EXPECT_TRUE(editor->GetFace(&face));
  EXPECT_EQ(face & kFaceBold, 0) << "an entirely bold selection loses bold";
  editor->Undo();
  EXPECT_TRUE(editor->GetFace(&face));
  EXPECT_EQ(face & kFaceBold, kFaceBold) << "the style undo brings bold back";
  EXPECT_EQ(Text(), "plain text") << "and leaves the text";
  // The font the selection already has changes nothing.
  int16_t font = 0;
  ASSERT_TRUE(editor->GetFont(&font));
  // Cleared first, so that a flag still false after SetFont proves the call did nothing.
  editor->SetChanged(false);
  editor->SetFont(font);
  EXPECT_FALSE(editor->IsChanged());
  // A style scrap taken out applies back.
  editor->SetSelection(0, 10);
  // Removes the bold left from above, so that the italic alone splits the text into runs, one from
  // 0 and one from 5.
  editor->SetPlain();
  editor->SetSelection(0, 5);
  editor->SetItalic(true);
  editor->SetSelection(0, 10);
  const std::vector<uint8_t> scrap = editor->GetStyleScrap();
  std::vector<VTextStyleRun> runs;
  ASSERT_TRUE(ReadStyleScrap(scrap.data(), scrap.size(), runs));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].first, 5);
  EXPECT_EQ(runs[0].face & kFaceItalic, kFaceItalic);
  // Wipes the italic so that finding it again below can only be the work of the scrap.
  editor->SetPlain();
  ASSERT_TRUE(editor->ApplyStyleRuns(scrap.data(), scrap.size(), 1));
  editor->SetSelection(1, 4);
  EXPECT_TRUE(editor->GetFace(&face));
  EXPECT_EQ(face & kFaceItalic, kFaceItalic);
  // A scrap that claims more runs than it holds is refused.
  std::vector<uint8_t> forged = scrap;
  // The scrap opens with its run count in two bytes, high byte first. Byte 1 is the low one, so
  // the count now says 200 while two runs follow.
  forged[1] = 200;
  EXPECT_FALSE(editor->ApplyStyleRuns(forged.data(), forged.size(), 1));
}

// Builds the newer form: version word, marker, a counted style scrap with one 12-point run, the
// counted text without padding, two zero words and the selection. The cases below load it with the
// marker 128 and have it refused with 64.
std::vector<uint8_t> VersionTwo(uint32_t marker, const std::string& text, uint32_t selStart, uint32_t selEnd) {
  std::vector<uint8_t> d;
  Put32(d, 0x48450002);  // "HE" and the version word
  Put32(d, marker);
  std::vector<VTextStyleRun> runs(1);
  runs[0].size = 12;
  const std::vector<uint8_t> scrap = WriteStyleScrap(runs);
  Put32(d, uint32_t(scrap.size()));
  d.insert(d.end(), scrap.begin(), scrap.end());
  Put32(d, uint32_t(text.size()));
  d.insert(d.end(), text.begin(), text.end());
  Put32(d, 0), Put32(d, 0), Put32(d, selStart), Put32(d, selEnd);
  return d;
}

// Builds the older form: version words, counted text, a counted style record, four zero bytes and
// a table of two styles. The runs name their style by its index in that table.
std::vector<uint8_t> VersionOne(const std::string& text) {
  std::vector<uint8_t> d;
  Put16(d, 0), Put16(d, 1);
  Put32(d, uint32_t(text.size()));
  d.insert(d.end(), text.begin(), text.end());
  // An odd text is padded to an even length, but the stored count stays the real one: "bold rest"
  // counts 9 and takes 10 bytes.
  if (text.size() & 1) d.push_back(0);
  std::vector<uint8_t> record;
  Put16(record, 2), Put16(record, 2);
  // The run entries begin at byte 20, so the record is filled with zeros up to there; the two runs
  // of four bytes bring it to 28.
  record.resize(20, 0);
  Put16(record, 0), Put16(record, 1);  // the first run: style 1 (bold)
  Put16(record, 2), Put16(record, 0);  // from character 2: style 0
  Put32(d, uint32_t(record.size()));
  d.insert(d.end(), record.begin(), record.end());
  Put32(d, 0);
  // The order fixes the indexes: plain is style 0 and bold is style 1, as the runs above expect.
  // Each entry takes 18 bytes, with a filler byte after the face.
  for (uint8_t face : {uint8_t(0), uint8_t(kFaceBold)}) {
    Put16(d, 1), Put16(d, 15), Put16(d, 12), Put16(d, 0);
    d.push_back(face), d.push_back(0);
    Put16(d, 12), Put16(d, 0), Put16(d, 0), Put16(d, 0);
  }
  return d;
}

TEST_F(VAsiTextEditorTest, StoredStyledTextLoadsByItsForm) {
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<uint8_t> data;
    bool loads;
    std::string text;
  };
  // The broken blocks are made from good ones. Cut to 30 bytes, "stored" lacks data, since its
  // text and fixed words alone need 38. Byte 7 is the low byte of the version 1 text count, so 200
  // characters are claimed in a block of 84 bytes.
  std::vector<Case> cases = {
      {"an unknown type", Code("PICT"), Bytes("xxxx"), false, ""},
      {"version 0", Code("IHHE"), {0, 0, 0, 0, 0, 0}, false, ""},
      {"version 2 without its marker", Code("IHHE"), VersionTwo(64, "abc", 0, 0), false, ""},
      {"version 2", Code("IHHE"), VersionTwo(128, "stored text", 2, 5), true, "stored text"},
      {"version 2 cut short", Code("HEab"), [] { auto d = VersionTwo(128, "stored", 0, 0); d.resize(30); return d; }(),
       false, ""},
      {"version 1", Code("HExx"), VersionOne("bold rest"), true, "bold rest"},
      {"version 1 with a length past the end", Code("HExx"), [] { auto d = VersionOne("abc"); d[7] = 200; return d; }(),
       false, ""},
  };
  for (const Case& c : cases) {
    // Old text is put in before each case, because a failed load is expected to leave the editor
    // empty and not with what it showed before.
    ASSERT_TRUE(SetBytes("old", 1));
    Source source;
    source.entries.push_back({c.type, 128, c.data});
    EXPECT_EQ(editor->LoadStyledText(source, c.type, 128, 1), c.loads) << c.what;
    EXPECT_EQ(Text(), c.text) << c.what;
  }
  Source source;
  source.entries.push_back({Code("IHHE"), 1, VersionTwo(128, "stored text", 2, 5)});
  ASSERT_TRUE(editor->LoadStyledText(source, Code("IHHE"), 1, 1));
  EXPECT_EQ(Selection(), std::make_pair(2, 5)) << "the stored selection";
  source.entries.push_back({Code("HExx"), 1, VersionOne("bold rest")});
  ASSERT_TRUE(editor->LoadStyledText(source, Code("HExx"), 1, 1));
  uint8_t face = 0;
  // The first run covers characters 0 and 1 only, so the bold check ends at 2 and the plain one
  // starts at 3.
  editor->SetSelection(0, 2);
  EXPECT_TRUE(editor->GetFace(&face));
  EXPECT_EQ(face & kFaceBold, kFaceBold) << "the first run's style";
  editor->SetSelection(3, 6);
  EXPECT_TRUE(editor->GetFace(&face));
  EXPECT_EQ(face & kFaceBold, 0);
  // 'styl' with 'TEXT' of the same index.
  std::vector<VTextStyleRun> runs(2);
  runs[0].face = kFaceUnderline, runs[0].size = 12;
  runs[1].first = 4, runs[1].size = 12;
  // LoadStyledText is asked for 'styl' only and has to fetch the characters itself from the 'TEXT'
  // entry with the same index.
  source.entries.push_back({Code("TEXT"), 3, Bytes("underlined")});
  source.entries.push_back({Code("styl"), 3, WriteStyleScrap(runs)});
  ASSERT_TRUE(editor->LoadStyledText(source, Code("styl"), 3, 1));
  EXPECT_EQ(Text(), "underlined");
  editor->SetSelection(0, 4);
  EXPECT_TRUE(editor->GetFace(&face));
  EXPECT_EQ(face & kFaceUnderline, kFaceUnderline);
  ASSERT_TRUE(editor->LoadStyledText(source, Code("TEXT"), 3, 1));
  EXPECT_FALSE(editor->LoadStyledText(source, Code("TEXT"), 9, 1)) << "no data of that index";
  EXPECT_EQ(Text(), "");
}

TEST_F(VAsiTextEditorTest, ADropIsOneChangeWithinTheLimit) {
  ASSERT_TRUE(SetBytes("ab", 1));
  // Drops the undo of the SetBytes above and the flag after it, so that both checks below speak of
  // the drop alone.
  editor->ForgetUndo();
  editor->SetChanged(false);
  // The point lies well to the right of "ab", so the dropped text lands behind it.
  DisplayInjectDrop(At(*editor->GetZone(), 200, 5), kDisplayDropText, "cd");
  Deliver();
  EXPECT_EQ(Text(), "abcd");
  EXPECT_TRUE(editor->IsChanged());
  editor->Undo();
  EXPECT_EQ(Text(), "ab") << "the drop is undone";
  std::string full;
  while (full.size() < size_t(kAsiTextLimit)) full += "words ";
  // One place is free, so the two dropped characters do not fit; the drop is refused whole and not
  // shortened to "x".
  full.resize(size_t(kAsiTextLimit - 1));
  ASSERT_TRUE(SetBytes(full, 1));
  DisplayInjectDrop(At(*editor->GetZone(), 5, 5), kDisplayDropText, "xy");
  Deliver();
  EXPECT_EQ(editor->GetLength(true), kAsiTextLimit - 1) << "a drop past the limit is refused";
}

}  // namespace
