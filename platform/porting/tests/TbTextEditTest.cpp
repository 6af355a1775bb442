/*
 * Drives text edit records through their calls and checks the text, selection, styles, line starts
 * and points that result. A test makes a record, selects a range, edits it and disposes of the
 * record at the end. Text, Selection and Faces turn the record's state into short strings, so a
 * table of steps can list what is expected. The steps in a table run on one record, each starting
 * from what the last one left.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTextEdit.h"

namespace {

// Copied by the record's length, not up to a terminating zero.
std::string Text(TbTEHandle te) { return std::string(*TbTEGetText(te), size_t(TbTEGetTextLength(te))); }

// Equal numbers, as in "5-5", mean a caret.
std::string Selection(TbTEHandle te) {
  int32_t start = 0;
  int32_t end = 0;
  TbTEGetSelect(te, &start, &end);
  return std::to_string(start) + "-" + std::to_string(end);
}

TEST(TbTextEdit, ANewRecordTakesThePortsTextSettingsAndItsRectangles) {
  TbPort port{};
  TbOpenPort(&port);
  TbPort* saved = TbGetPort();
  TbSetPort(&port);
  TbTextFont(21);
  TbTextSize(9);
  TbTextFace(kTbBold);
  const TbRect destination{10, 5, 50, 50};
  const TbRect view{12, 6, 40, 48};
  // Made while the port set up above is current, as that is where its font, size and face come
  // from.
  TbTEHandle te = TbTENew(&destination, &view);
  // The port is gone before the style is read, so the values must have been kept in the record.
  TbSetPort(saved);
  TbClosePort(&port);
  ASSERT_NE(te, nullptr);
  TbTextStyle style;
  TbTEGetStyle(te, &style);
  EXPECT_EQ(style.font, 21);
  EXPECT_EQ(style.size, 9);
  EXPECT_EQ(style.face, kTbBold);
  TbRect d{};
  TbRect v{};
  TbTEGetRects(te, &d, &v);
  EXPECT_EQ(d.left, 5);
  EXPECT_EQ(d.bottom, 50);
  EXPECT_EQ(v.top, 12);
  EXPECT_EQ(TbTEGetTextLength(te), 0);
  EXPECT_EQ(Selection(te), "0-0");
  // Font 3, size 14, no face; the mode names only face and size, so 3 must not arrive.
  TbTextStyle plain{3, 14, 0};
  TbTESetStyle(kTbTEFace | kTbTESize, &plain, te);
  TbTEGetStyle(te, &style);
  EXPECT_EQ(style.font, 21) << "the font is not in the mode";
  EXPECT_EQ(style.size, 14);
  EXPECT_EQ(style.face, 0);
  TbTEDispose(te);
}

TEST(TbTextEdit, InsertionReplacesTheSelectionAndKeepsToTheLimit) {
  // Made without rectangles, since only text and selection are looked at.
  TbTEHandle te = TbTENew(nullptr, nullptr);
  // The selection numbers are set before the insertion and the strings are expected after it. "J"
  // over 0 to 1 turns "hello world" into "Jello world" with the caret at 1.
  struct Step {
    const char* insert;
    int32_t selStart;
    int32_t selEnd;
    const char* text;
    const char* selection;
  } steps[] = {
      {"hello", 0, 0, "hello", "5-5"},
      {" world", 5, 5, "hello world", "11-11"},
      {"J", 0, 1, "Jello world", "1-1"},
      {"", 5, 11, "Jello", "5-5"},          // an empty insertion deletes the selection
      {"!", -4, 900, "!", "1-1"},           // the selection is clipped to the text
  };
  for (const Step& s : steps) {
    TbTESetSelect(s.selStart, s.selEnd, te);
    TbTEInsert(s.insert, int32_t(std::char_traits<char>::length(s.insert)), te);
    EXPECT_EQ(Text(te), s.text) << s.insert;
    EXPECT_EQ(Selection(te), s.selection) << s.insert;
  }
  // Ten characters over the limit, which TbTESetText cuts off.
  const std::string big(kTbTEMaxText + 10, 'x');
  TbTESetText(big.data(), int32_t(big.size()), te);
  EXPECT_EQ(TbTEGetTextLength(te), kTbTEMaxText);
  TbTESetSelect(0, 0, te);
  // A full text refuses the key: the length stays, and the first character is still an 'x'.
  TbTEInsert("y", 1, te);
  EXPECT_EQ(TbTEGetTextLength(te), kTbTEMaxText) << "nothing fits beyond the limit";
  EXPECT_EQ((*TbTEGetText(te))[0], 'x');
  TbTESetSelect(0, 3, te);
  TbTEDelete(te);
  EXPECT_EQ(TbTEGetTextLength(te), kTbTEMaxText - 3);
  EXPECT_EQ(Selection(te), "0-0");
  TbTEDispose(te);
}

// The faces of the text, one letter a character: p plain, b bold, i italic, u underlined.
std::string Faces(TbTEHandle te) {
  std::string out;
  int32_t start = 0, end = 0;
  // Reading a style needs each character selected in turn, so the selection is kept here and put
  // back at the end.
  TbTEGetSelect(te, &start, &end);
  for (int32_t n = 0; n < TbTEGetTextLength(te); ++n) {
    TbTESetSelect(n, n + 1, te);
    TbTextStyle style;
    TbTEGetStyle(te, &style);
    // The first match wins: a character both bold and italic reads as 'b', and a face with neither
    // bit reads as 'u'.
    out += style.face == 0 ? 'p' : (style.face & 1) ? 'b' : (style.face & 2) ? 'i' : 'u';
  }
  TbTESetSelect(start, end, te);
  return out;
}

// Fills in only face and size, so the mode should name no more than these. The range stays
// selected, and a test that types next relies on that.
void Style(TbTEHandle te, int32_t from, int32_t to, int16_t mode, uint8_t face, int16_t size = 12) {
  TbTESetSelect(from, to, te);
  TbTextStyle style;
  style.face = face;
  style.size = size;
  TbTESetStyle(mode, &style, te);
}

TEST(TbTextEdit, StyleRunsFollowTheirCharactersThroughEdits) {
  const TbRect r{0, 0, 400, 300};
  TbTEHandle te = TbTEStyleNew(&r, &r);
  TbTESetText("abcdefgh", 8, te);
  Style(te, 2, 5, kTbTEFace, kTbBold);
  ASSERT_EQ(Faces(te), "ppbbbppp");
  // Typed text takes the face of the character before it, so Y after the bold 'e' is bold; at
  // offset 0 it takes that of the first character. A replacement takes the face of what it
  // replaces: "--" is bold although the Z before it is plain.
  struct Step {
    const char* what;
    int32_t start, end;
    const char* insert;  // null: delete the selection
    const char* text;
    const char* faces;
  } steps[] = {
      {"typed inside the bold run", 3, 3, "X", "abcXdefgh", "ppbbbbppp"},
      {"typed after it", 6, 6, "Y", "abcXdeYfgh", "ppbbbbbppp"},
      {"typed at the start", 0, 0, "Z", "ZabcXdeYfgh", "pppbbbbbppp"},
      {"a deletion across the run's start", 1, 4, nullptr, "ZXdeYfgh", "pbbbbppp"},
      {"a replacement of the whole run", 1, 5, "--", "Z--fgh", "pbbppp"},
  };
  for (const Step& s : steps) {
    TbTESetSelect(s.start, s.end, te);
    if (s.insert) TbTEInsert(s.insert, int32_t(std::char_traits<char>::length(s.insert)), te);
    else TbTEDelete(te);
    EXPECT_EQ(Text(te), s.text) << s.what;
    EXPECT_EQ(Faces(te), s.faces) << s.what;
  }
  // The toggle takes a face off only where every selected character has it.
  Style(te, 0, 3, kTbTEFace | kTbTEToggleFace, kTbBold);
  // The three characters are plain, bold, bold, so the toggle adds the face; the second call finds
  // it on all three and takes it off.
  EXPECT_EQ(Faces(te), "bbbppp") << "partly bold becomes bold";
  Style(te, 0, 3, kTbTEFace | kTbTEToggleFace, kTbBold);
  EXPECT_EQ(Faces(te), "pppppp") << "wholly bold loses it";
  // A style set at the caret is what the next character takes.
  Style(te, 6, 6, kTbTEFace, kTbItalic);
  TbTEKey('!', te);
  EXPECT_EQ(Faces(te), "ppppppi");
  TbTEDispose(te);
}

TEST(TbTextEdit, StyleScrapsGoOutAndComeBackAndForgedOnesAreRefused) {
  const TbRect r{0, 0, 400, 300};
  TbTEHandle te = TbTEStyleNew(&r, &r);
  TbTESetText("one two three", 13, te);
  Style(te, 4, 7, kTbTEFace | kTbTESize, kTbUnderline, 18);
  // From 2 to 9 the selection holds two plain characters, the three underlined ones of "two", and
  // two plain ones again.
  TbTESetSelect(2, 9, te);
  TbHandle scrap = TbTEGetStyleScrap(te);
  ASSERT_NE(scrap, nullptr);
  const auto* b = reinterpret_cast<const uint8_t*>(*scrap);
  // A two-byte count, then 20 bytes for each run: three runs make 62.
  ASSERT_EQ(TbGetHandleSize(scrap), 2 + 3 * 20);
  EXPECT_EQ(b[1], 3) << "plain, underlined, plain";
  // A run begins with its start offset in four bytes, high byte first, so its low byte is at 3.
  // "two" starts at 4 in the text, which is 2 from the start of the selection.
  EXPECT_EQ(b[2 + 20 + 3], 2) << "the second run starts two characters into the selection";
  EXPECT_GT(b[2 + 20 + 5], b[2 + 5]) << "the larger size has the taller line";
  // The mode goes in as what is asked about and comes back holding only what is the same over the
  // whole selection.
  int16_t mode = kTbTEAllStyle;
  TbTextStyle style;
  EXPECT_FALSE(TbTEContinuousStyle(&mode, &style, te));
  EXPECT_EQ(mode, kTbTEFont | kTbTEColor) << "faces and sizes differ over the selection";
  // Back onto other characters.
  TbTEUseStyleScrap(0, 7, scrap, false, te);
  // The scrap's offsets count from the start of the range: 2 to 5 becomes underlined, and 5 and 6,
  // underlined before, become plain.
  EXPECT_EQ(Faces(te), "ppuuupppppppp");
  // A count larger than the bytes hold changes nothing.
  (*scrap)[1] = char(200);
  // 200 runs would need 4002 bytes and the handle holds 62, so the scrap is refused as a whole.
  TbTEUseStyleScrap(8, 13, scrap, false, te);
  EXPECT_EQ(Faces(te), "ppuuupppppppp");
  TbDisposeHandle(scrap);
  // Copied with its styles, and pasted back with them.
  TbTESetSelect(2, 5, te);
  TbTECopy(te);
  TbTESetSelect(13, 13, te);
  TbTEStylePaste(te);
  EXPECT_EQ(Text(te), "one two threee t");
  EXPECT_EQ(Faces(te), "ppuuuppppppppuuu");
  TbTEDispose(te);
}

TEST(TbTextEdit, LinesBreakAtTheWidthAndTakeTheHeightOfTheirLargestCharacters) {
  const TbRect r{10, 20, 10 + 500, 20 + 120};
  TbTEHandle te = TbTEStyleNew(&r, &r);
  // The only return is before "second", so the last line has to start right after it.
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa\rsecond";
  TbTESetText(words.data(), int32_t(words.size()), te);
  TbTECalText(te);
  ASSERT_GE(te->nLines, 3) << "wrapped within 100 pixels, then a return";
  EXPECT_EQ(te->lineStarts.front(), 0);
  EXPECT_EQ(te->lineStarts.back(), te->teLength);
  EXPECT_EQ(te->lineStarts[size_t(te->nLines - 1)], int32_t(words.find('\r')) + 1) << "the last line after the return";
  for (int32_t n = 1; n < te->nLines; ++n) EXPECT_LT(te->lineStarts[size_t(n - 1)], te->lineStarts[size_t(n)]);
  const int32_t plain = TbTEGetHeight(1, 1, te);
  EXPECT_GT(plain, 8);
  // Asked from the last line to the first, the height is still that of the whole span.
  EXPECT_EQ(TbTEGetHeight(te->nLines, 1, te), plain * te->nLines) << "one size: equal lines";
  // A large character makes its line taller, and only its line.
  Style(te, 1, 2, kTbTESize, 0, 36);
  // The style changed the lines, so they are worked out again before the heights are read.
  TbTECalText(te);
  EXPECT_GT(TbTEGetHeight(1, 1, te), 2 * plain);
  EXPECT_EQ(TbTEGetHeight(2, 2, te), plain);
  // Offsets and points agree: each character's point finds it again.
  for (int32_t offset : {0, 3, 12, int32_t(words.find('\r')) + 3}) {
    const TbPoint p = TbTEGetPoint(offset, te);
    // A point's v is the bottom of its line; two pixels up is inside the line and not on the edge
    // of the next. TbPoint takes v first.
    EXPECT_EQ(TbTEGetOffset(TbPoint{int16_t(p.v - 2), p.h}, te), offset) << offset;
  }
  EXPECT_EQ(TbTEGetOffset(TbPoint{0, 0}, te), 0) << "above the text: its start";
  EXPECT_EQ(TbTEGetOffset(TbPoint{30000, 30000}, te), te->teLength) << "below it: its end";
  // Moving the destination scrolls: the same point finds a later character.
  TbTEScroll(0, int16_t(-TbTEGetHeight(1, 1, te)), te);
  EXPECT_EQ(TbTEGetOffset(TbPoint{int16_t(r.top + 2), int16_t(r.left + 1)}, te), te->lineStarts[1]);
  TbTEDispose(te);
}

TEST(TbTextEdit, APressPutsTheCaretAndASecondOneSoonAfterSelectsTheWord) {
  const TbRect r{0, 0, 400, 300};
  TbTEHandle te = TbTEStyleNew(&r, &r);
  TbTESetText("some words here", 15, te);
  const TbPoint inWords = TbTEGetPoint(7, te);
  // Offset 7 is before the 'r' of "words". Three pixels up and one to the right puts the press
  // inside the line, just past that place.
  const TbPoint at{int16_t(inWords.v - 3), int16_t(inWords.h + 1)};
  TbTEClick(at, false, te);
  EXPECT_EQ(Selection(te), "7-7");
  // The same point straight after the first press, so the two count as a double click.
  TbTEClick(at, false, te);
  EXPECT_EQ(Selection(te), "5-10") << "the word around the press";
  const TbPoint end = TbTEGetPoint(15, te);
  // Five pixels past the end of the line still gives offset 15, the end of the text. The start at
  // 5 stays, as the word selected before is extended.
  TbTEClick(TbPoint{int16_t(end.v - 3), int16_t(end.h + 5)}, true, te);
  EXPECT_EQ(Selection(te), "5-15") << "Shift extends from the far edge";
  TbTEDispose(te);
}

TEST(TbTextEdit, KeysTypeDeleteAndMoveTheCaret) {
  const TbRect r{0, 0, 400, 300};
  TbTEHandle te = TbTEStyleNew(&r, &r);
  for (char c : std::string("abc\rabc")) TbTEKey(uint8_t(c), te);
  EXPECT_EQ(Text(te), "abc\rabc");
  EXPECT_EQ(Selection(te), "7-7");
  // The keys 28, 29, 30 and 31 move left, right, up and down. The second line starts at 4, so up
  // from 6, its column 2, gives 2, and down from 3 gives 7. Down on the last line ends at the
  // text's end, up on the first goes to 0, and left at 0 stays there.
  struct Step {
    uint8_t key;
    const char* selection;
  } steps[] = {{28, "6-6"}, {30, "2-2"}, {29, "3-3"}, {31, "7-7"}, {31, "7-7"}, {30, "3-3"}, {30, "0-0"}, {28, "0-0"}};
  for (const Step& s : steps) {
    TbTEKey(s.key, te);
    EXPECT_EQ(Selection(te), s.selection) << int(s.key);
  }
  TbTESetSelect(4, 4, te);
  // The caret at 4 is just after the return, so that is the character removed.
  TbTEKey(8, te);
  EXPECT_EQ(Text(te), "abcabc") << "backspace joins the lines";
  TbTESetSelect(0, 0, te);
  TbTEKey(8, te);
  EXPECT_EQ(Text(te), "abcabc") << "nothing before the start";
  TbTEDispose(te);
}

}  // namespace
