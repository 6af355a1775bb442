/*
 * Checks that a text edit record, after each edit, holds the same lines, heights and points as its
 * whole text laid out afresh by TbTELayOutWhole. ExpectSameAsWhole makes that comparison, and
 * three tests call it: after a fixed chain of edits in several widths and alignments, on a text
 * with one long style run, and after chance edits. The last test instead times a key with its
 * drawing, with and without an added layout of the whole text. The chained edits share the saved
 * text and styles, and their order is part of the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "platform/porting/tests/PortingScreen.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbTextEdit.h"
#include "platform/porting/TbTextEditLayout.h"
#include "platform/porting/TbWindows.h"

namespace {

// Equal start and end only insert; otherwise the characters between them are replaced.
void Insert(TbTEHandle te, int32_t start, int32_t end, const std::string& text) {
  TbTESetSelect(start, end, te);
  TbTEInsert(text.data(), int32_t(text.size()), te);
}

// The mode decides which of the values take effect, so callers pass 0 for a face or size it leaves
// out. The range stays selected afterwards.
void Style(TbTEHandle te, int32_t start, int32_t end, int16_t mode, uint8_t face, int16_t size) {
  TbTESetSelect(start, end, te);
  TbTextStyle s;
  s.face = face, s.size = size, s.font = 0;
  TbTESetStyle(mode, &s, te);
}

// The record's lines, heights and points against the same text laid out afresh as one layout.
void ExpectSameAsWhole(TbTEHandle te, const std::string& step) {
  // Brings the record's lines up to date before they are read below.
  TbTECalText(te);
  const TbTEWholeLayout whole = TbTELayOutWhole(*te);
  const std::vector<TbTELayout::Line>& lines = te->layout->lines;
  // A fatal check, because the loop indexes both lists with the same n. It leaves only this
  // function; the caller has to ask for the failure itself.
  ASSERT_EQ(lines.size(), whole.lines.size()) << step;
  ASSERT_EQ(te->nLines, int32_t(whole.lines.size())) << step;
  // lineStarts holds one entry more than there are lines, and the last is the text's length.
  ASSERT_EQ(te->lineStarts.back(), te->teLength) << step;
  for (size_t n = 0; n < lines.size(); ++n) {
    const TbTELayout::Line& a = lines[n];
    const TbTELayout::Line& b = whole.lines[n];
    EXPECT_EQ(te->lineStarts[n], b.start) << step << ", line " << n;
    EXPECT_EQ(a.top, b.top) << step << ", line " << n;
    EXPECT_EQ(a.height, b.height) << step << ", line " << n;
    EXPECT_EQ(a.baseline, b.baseline) << step << ", line " << n;
    EXPECT_EQ(a.x, b.x) << step << ", line " << n;
    // TbTEGetHeight counts lines from 1 and includes both ends, so line n here is n + 1 to n + 1.
    EXPECT_EQ(TbTEGetHeight(int32_t(n + 1), int32_t(n + 1), te), b.height) << step << ", line " << n;
  }
  // Needs at least one line in the fresh layout, also for the empty text that one of the edits
  // leaves behind.
  EXPECT_EQ(TbTEGetHeight(te->nLines, 1, te), whole.lines.back().top + whole.lines.back().height) << step;
  // The line moves forward along with the offset. An offset equal to a line's start belongs to
  // that line, not to the end of the one before: with lines starting at 0 and 13, offset 12 is on
  // the first and 13 on the second.
  size_t n = 0;
  for (int32_t offset = 0; offset <= te->teLength; ++offset) {
    while (n + 1 < whole.lines.size() && whole.lines[n + 1].start <= offset) ++n;
    const TbPoint p = TbTEGetPoint(offset, te);
    // xOf is read up to and including teLength, so it needs an entry for the place after the last
    // character too.
    EXPECT_EQ(p.h, te->destRect.left + whole.xOf[size_t(offset)]) << step << ", offset " << offset;
    // A point's v is the bottom of its line, not the baseline.
    EXPECT_EQ(p.v, te->destRect.top + whole.lines[n].top + whole.lines[n].height) << step << ", offset " << offset;
  }
}

struct Edit {
  const char* name;
  std::function<void(TbTEHandle)> apply;
};

// Whole text and styles kept and brought back, as the text zones undo.
struct Saved {
  std::string text;
  TbHandle styles = nullptr;
};
// Filled by the edit that saves for undo and used up by the one that undoes. The styles handle is
// owned here and is null outside that span.
Saved saved;

// Each edit works on the text the ones before it left, so the fixed offsets hold only in this
// order. An edit put in or taken out shifts what the later ones hit.
const Edit kEdits[] = {
    {"typing in the middle of a paragraph", [](TbTEHandle te) { for (char c : std::string("and more words ")) { TbTESetSelect(30, 30, te), TbTEKey(uint8_t(c), te); } }},
    {"saving for undo", [](TbTEHandle te) {
       // Copied out of the record, since the edits that follow change its text.
       saved.text.assign(*te->text, size_t(te->teLength));
       // The style scrap covers the selection, so everything is selected first.
       TbTESetSelect(0, te->teLength, te);
       saved.styles = TbTEGetStyleScrap(te);
     }},
    {"a return splitting a paragraph", [](TbTEHandle te) { TbTESetSelect(12, 12, te), TbTEKey(13, te); }},
    {"a line feed after a return", [](TbTEHandle te) { TbTESetSelect(13, 13, te), TbTEKey(10, te); }},
    {"a return before a line feed", [](TbTEHandle te) { Insert(te, 70, 70, "x\n"), Insert(te, 71, 71, "\r"); }},
    {"backspace at a paragraph's start", [](TbTEHandle te) { TbTESetSelect(14, 14, te), TbTEKey(8, te), TbTEKey(8, te); }},
    {"deleting across paragraph ends", [](TbTEHandle te) { TbTESetSelect(20, 140, te), TbTEDelete(te); }},
    {"pasting text with line ends", [](TbTEHandle te) { Insert(te, 25, 25, "one\rtwo\r\nthree\nfour\r\rfive words that wrap around the width "); }},
    {"a larger size across paragraphs", [](TbTEHandle te) { Style(te, 15, 90, kTbTESize, 0, 30); }},
    {"bold over a return only", [](TbTEHandle te) { Style(te, 28, 29, kTbTEFace, kTbBold, 0); }},
    {"a small size on an empty paragraph's return", [](TbTEHandle te) {
       const std::string text(*te->text, size_t(te->teLength));
       // The second of two returns in a row is the whole of an empty paragraph. Found at 10, the
       // pair gives the range 11 to 12, which is that return alone.
       const size_t at = text.find("\r\r");
       if (at != std::string::npos) Style(te, int32_t(at + 1), int32_t(at + 2), kTbTESize, 0, 6);
     }},
    {"the first character's style", [](TbTEHandle te) { Style(te, 0, 1, kTbTESize, 0, 20); }},
    {"typing at the very end", [](TbTEHandle te) { for (char c : std::string("\rlast words\r")) { TbTESetSelect(te->teLength, te->teLength, te), TbTEKey(uint8_t(c), te); } }},
    {"typing before the line end of an empty last paragraph", [](TbTEHandle te) { Insert(te, te->teLength - 1, te->teLength - 1, "ab"); }},
    {"the first character's style with an empty last paragraph", [](TbTEHandle te) { Style(te, 0, 1, kTbTESize, 0, 9); }},
    {"undo", [](TbTEHandle te) {
       TbTESetSelect(0, te->teLength, te);
       // The text goes back before the styles: teLength in the next call is then the restored
       // length, the one the saved styles were taken over.
       TbTESetText(saved.text.data(), int32_t(saved.text.size()), te);
       TbTEUseStyleScrap(0, te->teLength, saved.styles, false, te);
       // Set to null so that the test's own clean-up does not dispose of the handle a second time.
       TbDisposeHandle(saved.styles), saved.styles = nullptr;
       TbTESetSelect(5, 5, te);
     }},
    {"deleting everything", [](TbTEHandle te) { TbTESetSelect(0, te->teLength, te), TbTEDelete(te); }},
    {"typing into the empty text", [](TbTEHandle te) { for (char c : std::string("a\r\rb")) TbTEKey(uint8_t(c), te); }},
};

TEST(TbTextEditLayout, EditsLayOutTheirParagraphsAsTheWholeTextLaidOutAfresh) {
  // Holds a wrapping paragraph, an empty one, and ends made of a return, a line feed and both
  // together.
  const std::string start =
      "The first paragraph has enough words to wrap over several lines of the width.\r"
      "A second one\rand a third\r\rafter an empty one\nending in a line feed\r\n"
      "then a return and line feed, and a last paragraph with many words to wrap again and again";
  struct Setup {
    const char* name;
    int16_t width;
    int16_t just;
  } setups[] = {{"left, 160 wide", 160, kTbTEFlushLeft},
                {"centred, 160 wide", 160, kTbTECenter},
                {"justified, 200 wide", 200, kTbTEJustified},
                {"right, 120 wide", 120, kTbTEFlushRight},
                {"without a width", 0, kTbTEFlushLeft},
                {"centred without a width", 0, kTbTECenter}};
  for (const Setup& s : setups) {
    // A width of 0 makes left and right both 7, which is the case named as without a width.
    const TbRect r{5, 7, 400, int16_t(7 + s.width)};
    TbTEHandle te = TbTEStyleNew(&r, &r);
    ASSERT_NE(te, nullptr);
    TbTESetAlignment(s.just, te);
    TbTESetText(start.data(), int32_t(start.size()), te);
    ExpectSameAsWhole(te, std::string(s.name) + ": the text set");
    for (const Edit& e : kEdits) {
      e.apply(te);
      ExpectSameAsWhole(te, std::string(s.name) + ": " + e.name);
      // Once the line counts differ, the later edits would only report the same mismatch again.
      if (::testing::Test::HasFatalFailure()) break;
    }
    // Reached with a handle still held when the loop breaks between saving and undo.
    if (saved.styles) TbDisposeHandle(saved.styles), saved.styles = nullptr;
    TbTEDispose(te);
  }
}

// A style run longer than a shaping piece, over many paragraphs, with a word broken across lines
// in one of them: a paragraph laid out alone measures its characters as the whole text does.
TEST(TbTextEditLayout, ALongRunOverParagraphsMeasuresAsInTheWholeText) {
  // The pieces styled below are offsets into this string. The run from 9 to 76 ends just before
  // the return after "gerwordwp", a word that starts at 67.
  const std::string text = "\rqx\ny\r\nr\nq\np\r \r\n\r\r\r\nword l\ra\nx\r\ny\r\n\nr\nlongex\nyrworddx\n\r\ryr\r\r\n\r\nlko gerwordwp\rq\r\r\r\n\r x \ny\rx\ny\rx\nya";
  const TbRect r{0, 3, 400, 153};
  TbTEHandle te = TbTEStyleNew(&r, &r);
  TbTESetText(text.data(), int32_t(text.size()), te);
  Style(te, 0, 7, kTbTESize | kTbTEFace, kTbBold, 20);
  Style(te, 7, 9, kTbTESize, 0, 15);
  Style(te, 9, 76, kTbTESize, 0, 26);
  Style(te, 76, 96, kTbTESize, 0, 15);
  ExpectSameAsWhole(te, "laid out");
  // Offset 70 lies between "ger" and "word", so the key falls inside the word and inside the long
  // run.
  Insert(te, 70, 70, "w");
  ExpectSameAsWhole(te, "a key in the broken word");
  TbTEDispose(te);
}

// Many small edits anywhere, in every alignment: the lines and points stay those of a fresh layout.
TEST(TbTextEditLayout, ChanceEditsKeepTheLayoutOfTheWholeText) {
  // A fixed seed, so a step that fails comes back at the same number when the same build runs
  // again.
  std::mt19937 chance(7);
  // The number of pieces is repeated as % 9 below. Lone returns and line feeds are among them so
  // that edits can join and split pairs.
  const char* pieces[] = {"a", " ", "\r", "\n", "\r\n", "word ", "alongerword", "\r\r", "x\ny"};
  struct Setup {
    int16_t width;
    int16_t just;
  } setups[] = {{150, kTbTEFlushLeft}, {150, kTbTECenter}, {90, kTbTEJustified},
                {0, kTbTEFlushLeft}, {0, kTbTEFlushRight}, {300, kTbTEFlushRight}};
  for (const Setup& setup : setups) {
    const TbRect r{0, 3, 400, int16_t(3 + setup.width)};
    TbTEHandle te = TbTEStyleNew(&r, &r);
    TbTESetAlignment(setup.just, te);
    std::string text;
    for (int n = 0; n < 40; ++n) text += pieces[chance() % 9];
    TbTESetText(text.data(), int32_t(text.size()), te);
    // HasFailure also counts the non-fatal checks, so the first step that differs ends the edits,
    // in the remaining setups as well.
    for (int step = 0; step < 300 && !::testing::Test::HasFailure(); ++step) {
      const int32_t length = te->teLength;
      // The + 1 lets an edit fall at the very end and keeps the divisor from being 0 when the text
      // is empty.
      int32_t a = int32_t(chance() % uint32_t(length + 1)), b = int32_t(chance() % uint32_t(length + 1));
      if (a > b) std::swap(a, b);
      // At most eight characters are taken at once, so that the text is not soon used up: 10 and
      // 200 become 10 and 18.
      b = std::min(b, a + 8);
      switch (chance() % 5) {
        case 0: Insert(te, a, a, pieces[chance() % 9]); break;
        case 1: TbTESetSelect(a, b, te), TbTEDelete(te); break;
        // Either a backspace or a letter at a caret; at offset 0 the backspace has nothing to
        // remove.
        case 2: TbTESetSelect(a, a, te), TbTEKey(uint8_t(chance() % 2 ? 8 : 'k'), te); break;
        // Sizes run from 6 to 35. Where a and b are equal the style is set at a caret, with no
        // character to take it.
        case 3: Style(te, a, b, kTbTESize | kTbTEFace, chance() % 2 ? kTbBold : 0, int16_t(6 + chance() % 30)); break;
        default: Insert(te, a, b, "p\rq\r\nr\n"); break;
      }
      ExpectSameAsWhole(te, "width " + std::to_string(setup.width) + ", alignment " + std::to_string(setup.just) +
                                ", step " + std::to_string(step));
    }
    TbTEDispose(te);
  }
}

// Drawing needs a window, which PortingScreen supplies; the layout tests above do without one.
class TbTextEditKeys : public PortingScreen {};

// One key typed in the middle of texts of growing length and drawn, the text laid out by paragraph
// and, as before, the whole text at once.
TEST_F(TbTextEditKeys, AKeyCostsTheSameInALongText) {
  const std::string paragraph = "A comment of a few words that a user keeps writing, line after line of it.\r";
  TbWindowPtr window = Window(20, 40, 600, 400);
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  const TbRect r{0, 0, 400, 600};
  for (int32_t length : {1000, 10000, 32000}) {
    std::string text;
    while (int32_t(text.size()) < length) text += paragraph;
    // Whole paragraphs overshoot the length, so the last one is cut to reach it exactly.
    text.resize(size_t(length));
    TbTEHandle te = TbTEStyleNew(&r, &r);
    TbTESetText(text.data(), length, te);
    TbTEActivate(te);
    TbTESetSelect(length / 2, length / 2, te);
    TbTESelView(te);
    // Laid out, scrolled to and drawn once before the clock starts, so the first key does not pay
    // for it.
    TbTEUpdate(&r, te);
    constexpr int kKeys = 20;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    // The caret is put back before each key, which keeps all of them at the same offset in the
    // middle of the text.
    for (int k = 0; k < kKeys; ++k) TbTESetSelect(length / 2, length / 2, te), TbTEKey('x', te), TbTEUpdate(&r, te);
    const auto t1 = Clock::now();
    for (int k = 0; k < kKeys; ++k) {
      // The same key and drawing as in the first loop, plus a full layout whose result is dropped.
      // The second time therefore contains the first.
      TbTESetSelect(length / 2, length / 2, te), TbTEKey('x', te), TbTELayOutWhole(*te, false);
      TbTEUpdate(&r, te);
    }
    const auto t2 = Clock::now();
    const double byParagraph = std::chrono::duration<double, std::milli>(t1 - t0).count() / kKeys;
    const double whole = std::chrono::duration<double, std::milli>(t2 - t1).count() / kKeys;
    std::printf("one key and its drawing at %d characters: %.2f ms by paragraph, %.2f ms laying out the whole text\n",
                length, byParagraph, whole);
    // With the key's own cost in both times, staying under a quarter means the full layout takes
    // more than three times as long as the key. The shorter texts are only printed.
    if (length == 32000) EXPECT_LT(byParagraph, whole / 4) << "the key's cost follows its paragraph, not the text";
    TbTEDispose(te);
  }
  // The port is put back first, so that the current port is not one inside a disposed window.
  TbSetPort(saved);
  TbDisposeWindow(window);
}

}  // namespace
