#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTextEdit.h"

namespace {

std::string Text(TbTEHandle te) { return std::string(*TbTEGetText(te), size_t(TbTEGetTextLength(te))); }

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
  TbTEHandle te = TbTENew(&destination, &view);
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
  TbTextStyle plain{3, 14, 0};
  TbTESetStyle(kTbTEFace | kTbTESize, &plain, te);
  TbTEGetStyle(te, &style);
  EXPECT_EQ(style.font, 21) << "the font is not in the mode";
  EXPECT_EQ(style.size, 14);
  EXPECT_EQ(style.face, 0);
  TbTEDispose(te);
}

TEST(TbTextEdit, InsertionReplacesTheSelectionAndKeepsToTheLimit) {
  TbTEHandle te = TbTENew(nullptr, nullptr);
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
  const std::string big(kTbTEMaxText + 10, 'x');
  TbTESetText(big.data(), int32_t(big.size()), te);
  EXPECT_EQ(TbTEGetTextLength(te), kTbTEMaxText);
  TbTESetSelect(0, 0, te);
  TbTEInsert("y", 1, te);
  EXPECT_EQ(TbTEGetTextLength(te), kTbTEMaxText) << "nothing fits beyond the limit";
  EXPECT_EQ((*TbTEGetText(te))[0], 'x');
  TbTESetSelect(0, 3, te);
  TbTEDelete(te);
  EXPECT_EQ(TbTEGetTextLength(te), kTbTEMaxText - 3);
  EXPECT_EQ(Selection(te), "0-0");
  TbTEDispose(te);
}

}  // namespace
