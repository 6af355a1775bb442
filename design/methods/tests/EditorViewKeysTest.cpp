// The editor view on the headless screen, driven by injected keys and clicks as a user drives it: typing
// with the normal form taken when a line ends, the arrows, Home and End, Backspace and Delete, undo and
// redo by their shortcuts, clicks that place the caret and fold blocks, and the drawing of the lines.
#include <gtest/gtest.h>

#include "toolbox/system/ProgramKind.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "design/methods/ME_EditorSettings.h"
#include "design/methods/ME_TipsWindow.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/tests/EditorScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/tests/PdfPrinterProfile.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/VStrInMem.h"

namespace {

class EditorViewKeysTest : public EditorScreen {};

TEST_F(EditorViewKeysTest, TypedLinesTakeTheirNormalFormAndUndoByTheShortcut) {
  TokenisedMethod(3, "typing", {""});
  Open(3);
  Type("va:=1\nvb:=length(\"xy\")+va\n");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"va:=1", "vb:=LENGTH(\"xy\")+va", ""}));
  Key('z', kLetterKey, kDisplayCmdKey);
  EXPECT_EQ(Lines(), (std::vector<std::string>{""})) << "the typing run is one step";
  Key('y', kLetterKey, kDisplayCmdKey);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"va:=1", "vb:=LENGTH(\"xy\")+va", ""}));
}

TEST_F(EditorViewKeysTest, ArrowsHomeEndAndTheDeletionKeys) {
  TokenisedMethod(3, "keys", {"vA:=12", "vB:=34"});
  Open(3);
  Key(0, kEnd);
  EXPECT_EQ(BeforeCaret(), "vA:=12");
  Key(28, kLeft);
  Key(8, kBackspace);
  EXPECT_EQ(Lines()[0], "vA:=2");
  Key(127, kForwardDelete);
  EXPECT_EQ(Lines()[0], "vA:=");
  Key(31, kDown);
  EXPECT_EQ(fDocument->LineOfOffset(fDocument->Selection().start, false), 1);
  Key(0, kHome);
  EXPECT_EQ(BeforeCaret(), "");
  Key(8, kBackspace);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=vB:=34"})) << "Backspace at a line's start joins it to the line above";
  Key('z', kLetterKey, kDisplayCmdKey);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=", "vB:=34"}));
}

TEST_F(EditorViewKeysTest, UpOnTheFirstLineBeepsAndLeavesTheCaret) {
  TokenisedMethod(3, "beep", {"vA:=1"});
  Open(3);
  const int32_t before = fDocument->Selection().start;
  const int beeps = DisplayBeepCount();
  Key(30, kUp);
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
  EXPECT_EQ(fDocument->Selection().start, before);
}

TEST_F(EditorViewKeysTest, AClickRightOfALinesEndPutsTheCaretBeforeItsLineBreak) {
  TokenisedMethod(3, "click", {"vA:=1", "vB:=2"});
  ME_EditorView& view = Open(3);
  Click(500, view.LineHeight() / 2);
  EXPECT_EQ(fDocument->LineOfOffset(fDocument->Selection().start, false), 0);
  EXPECT_EQ(BeforeCaret(), "vA:=1");
  Click(500, view.LineHeight() + view.LineHeight() / 2);
  EXPECT_EQ(BeforeCaret(), "vB:=2");
}

TEST_F(EditorViewKeysTest, LeavingALineWithTheMouseWritesItInItsNormalForm) {
  TokenisedMethod(3, "leave", {"vA:=1", "vB:=2"});
  ME_EditorView& view = Open(3);
  Click(500, view.LineHeight() / 2);
  Type(" + length(vT)");
  EXPECT_EQ(Lines()[0], "vA:=1 + length(vT)") << "as typed while the caret is on it";
  Click(500, view.LineHeight() + view.LineHeight() / 2);
  EXPECT_EQ(Lines()[0], "vA:=1+LENGTH(vT)");
  EXPECT_EQ(BeforeCaret(), "vB:=2") << "the click still lands on the line below";
}

TEST_F(EditorViewKeysTest, AClickOnABlockMarkerFoldsTheBlock) {
  TokenisedMethod(3, "fold", {"If (vA=1)", "vB:=1", "End if", "vC:=1"});
  ME_EditorView& view = Open(3);
  const int32_t markerX = view.GetLineNumberWidth() + 14 + 6;
  Click(markerX, view.LineHeight() / 2);
  EXPECT_FALSE(fDocument->Lines()[1].visible);
  EXPECT_EQ(fDocument->CountVisibleLines(), 3);
  Click(markerX, view.LineHeight() / 2);
  EXPECT_TRUE(fDocument->Lines()[1].visible);
}

TEST_F(EditorViewKeysTest, EachTokenIsDrawnInTheColourOfItsStyle) {
  // Style 10 is the comments' (class 9 plus one).
  TheMethodEditorState().appearance.styles[9] = ME_Style{255, 0, 0, 0};
  TokenisedMethod(3, "colours", {"`a remark that is long enough", "vA:=1"});
  ME_EditorView& view = Open(3);
  Paint();
  const auto count = [&](int32_t line, auto test) {
    int n = 0;
    for (int32_t y = line * view.LineHeight(); y < (line + 1) * view.LineHeight(); ++y)
      for (int32_t x = view.GetTextLeft(); x < 300; ++x) n += test(Pixel(x, y)) ? 1 : 0;
    return n;
  };
  const auto red = [](COLORREF p) { return GetRValue(p) > 200 && GetGValue(p) < 80 && GetBValue(p) < 80; };
  const auto dark = [](COLORREF p) { return GetRValue(p) < 80 && GetGValue(p) < 80 && GetBValue(p) < 80; };
  EXPECT_GT(count(0, red), 20) << "the comment line takes its style's colour";
  EXPECT_GT(count(1, dark), 20) << "the code line is black";
  EXPECT_EQ(count(1, red), 0);
}

TEST_F(EditorViewKeysTest, TheGutterGrowsWithTheDigitsOfTheLineCount) {
  TheMethodEditorState().appearance.lineNumbers = true;
  TokenisedMethod(3, "gutter", std::vector<std::string>(9, "vA:=1"));
  ME_EditorView& view = Open(3);
  const int32_t nine = view.GetLineNumberWidth();
  fDocument->SetSelection(int32_t(fDocument->Text().size()), int32_t(fDocument->Text().size()));
  Type("\n");
  EXPECT_EQ(fDocument->LineCount(), 10);
  EXPECT_GT(view.GetLineNumberWidth(), nine) << "two digits from ten lines";
}

}  // namespace

namespace {

// A method printed to a PDF file through the document's print session: every line, those of a
// collapsed block too, under a header with the method's name, on as many pages as its lines need.
TEST_F(EditorViewKeysTest, AMethodPrintsEveryLineUnderItsHeader) {
  PdfPrinterProfile profile;
  std::vector<std::string> lines = {"If (vA=1)", "vHidden:=1", "End if"};
  for (int i = 0; i < 150; ++i) lines.push_back("vLine" + std::to_string(i) + ":=" + std::to_string(i));
  TokenisedMethod(3, "printed", lines);
  ME_EditorView& view = Open(3);
  fDocument->ToggleBlock(0, false);
  TempFolder out;
  VStr<255> file;
  file.FromCString((out / "method.pdf").c_str(), kCharSetAnsi);
  fDocument->PrintSession().SetOutput(kPrintToFile, file);
  ASSERT_TRUE(view.PrintMethod(false));
  ASSERT_EQ(std::system(("pdftotext -layout '" + (out / "method.pdf") + "' '" + (out / "method.txt") + "'").c_str()), 0);
  std::ifstream in(out / "method.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("printed"), std::string::npos) << "the name in the header";
  EXPECT_NE(text.find("vHidden:=1"), std::string::npos) << "a line of a collapsed block";
  EXPECT_NE(text.find("vLine149:=149"), std::string::npos) << "the last line";
  size_t pages = 0;
  for (char c : text) pages += c == '\f';
  EXPECT_GE(pages, 2u) << "more than one page";
}

// The page count's edge cases, on the PDF read back: a one-line method prints on one page; a method
// one line past full pages gets its last line on a page of its own; without the page-header option
// there is no header and the body takes its room.
TEST_F(EditorViewKeysTest, PrintedPagesHoldEveryLineWithOrWithoutTheHeader) {
  PdfPrinterProfile profile;
  TokenisedMethod(3, "paged", {"vOnly:=1"});
  ME_EditorView& view = Open(3);
  VPrintSession& session = fDocument->PrintSession();
  int32_t width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
  session.GetPaperSizeScaled(&width, &height);
  session.GetMarginsScaled(&left, &top, &right, &bottom);
  const auto points = [](int32_t hundredths) { return int32_t(int64_t(hundredths) * 72 / 2540); };
  const int32_t body = points(height) - points(top) - points(bottom);
  const int32_t withHeader = (body - view.LineHeight() - 5) / view.LineHeight(), without = body / view.LineHeight();
  ASSERT_GT(withHeader, 2);
  struct Case {
    int32_t lines;
    bool header;
    int32_t pages;
  };
  const Case cases[] = {
      {1, true, 1},
      {withHeader, true, 1},
      {withHeader + 1, true, 2},
      {2 * withHeader + 1, true, 3},
      {without, false, 1},
      {without + 1, false, 2},
  };
  TempFolder out;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + (c.header ? " lines with the header" : " lines without it"));
    std::vector<std::string> lines;
    for (int32_t i = 0; i < c.lines; ++i) lines.push_back("vLine" + std::to_string(i) + ":=" + std::to_string(i));
    TokenisedMethod(3, "paged", lines);
    ASSERT_TRUE(fDocument->Load(3));
    fDocument->Relayout(true, true);
    TheMethodEditorState().printPageHeader = c.header;
    const std::string pdf = out / "paged.pdf", txt = out / "paged.txt", info = out / "paged.info";
    VStr<255> file;
    file.FromCString(pdf.c_str(), kCharSetAnsi);
    session.SetOutput(kPrintToFile, file);
    ASSERT_TRUE(view.PrintMethod(false));
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    std::ifstream in(txt);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream infoIn(info);
    std::string row;
    int32_t pages = 0;
    while (std::getline(infoIn, row))
      if (row.rfind("Pages:", 0) == 0) pages = std::atoi(row.c_str() + 6);
    EXPECT_EQ(pages, c.pages);
    const std::string last = "vLine" + std::to_string(c.lines - 1) + ":=" + std::to_string(c.lines - 1);
    EXPECT_NE(text.find(last), std::string::npos) << "the last line is printed";
    EXPECT_EQ(text.find("paged") != std::string::npos, c.header) << "the method's name in the header";
  }
  TheMethodEditorState().printPageHeader = true;
}

}  // namespace

namespace {

// The gutter sets and removes breakpoints through the table the break manager installs: a click on a
// line without a mark sets one on that line, a click on a mark removes it; a loaded method shows the
// marks the break manager keeps.
std::vector<std::pair<int16_t, int32_t>> gSet;
std::vector<uint16_t> gRemoved;
std::vector<uint16_t> gKept;

TEST_F(EditorViewKeysTest, TheGutterSetsAndRemovesBreakpointsThroughTheBreakManager) {
  gSet.clear();
  gRemoved.clear();
  gKept = {0, 0, 7};
  InstallHook<MethodEditorShellServices>(MethodEditorShellServices{
      .methodBreakpoints = [](int16_t, std::vector<uint16_t>* marks) { *marks = gKept; },
      .setBreakpoint = [](int16_t method, int32_t line) -> uint16_t {
        gSet.emplace_back(method, line);
        if (gKept.size() < size_t(line)) gKept.resize(size_t(line), 0);
        return gKept[size_t(line - 1)] = uint16_t(40 + line);
      },
      .removeMark = [](uint16_t mark) {
        gRemoved.push_back(mark);
        std::replace(gKept.begin(), gKept.end(), mark, uint16_t(0));
      },
  });
  TokenisedMethod(3, "marks", {"vA:=1", "vB:=2", "vC:=3"});
  ME_EditorView& view = Open(3);
  EXPECT_EQ(fDocument->BreakMarks(), (std::vector<uint16_t>{0, 0, 7})) << "the kept marks";
  Click(4, view.LineHeight() + view.LineHeight() / 2);
  EXPECT_EQ(gSet, (std::vector<std::pair<int16_t, int32_t>>{{3, 2}})) << "on line 2 of method 3";
  EXPECT_EQ(fDocument->BreakMarks()[1], 42);
  Click(4, 2 * view.LineHeight() + view.LineHeight() / 2);
  EXPECT_EQ(gRemoved, (std::vector<uint16_t>{7}));
  EXPECT_EQ(fDocument->BreakMarks()[2], 0);
  Paint();
  const auto red = [](COLORREF p) { return GetRValue(p) > 150 && GetGValue(p) < 60 && GetBValue(p) < 60; };
  int marked = 0;
  for (int32_t y = view.LineHeight(); y < 2 * view.LineHeight(); ++y)
    for (int32_t x = 0; x < view.GetTextLeft(); ++x) marked += red(Pixel(x, y));
  EXPECT_GT(marked, 10) << "the mark is drawn in the gutter";
  InstallHook<MethodEditorShellServices>(MethodEditorShellServices{});
}

}  // namespace

namespace {

// Tab offers the candidates of the word before the caret: one is typed at once, several open the list,
// where Down moves and Return takes the selected one over the typed word; Escape closes it.
TEST_F(EditorViewKeysTest, TabCompletesTheWordThroughTheTypeAheadList) {
  TokenisedMethod(3, "typeahead", {""});
  Open(3);
  Type("vT:=substrin");
  Key('\t', 48);
  EXPECT_EQ(fView->Completions(), nullptr) << "one candidate is typed at once";
  EXPECT_EQ(Lines()[0], "vT:=SUBSTRING");
  Type("\nvU:=se");
  Key('\t', 48);
  ASSERT_NE(fView->Completions(), nullptr) << "several candidates open the list";
  const std::vector<ME_Candidate> offered = fView->Completions()->Candidates();
  ASSERT_GE(offered.size(), 2u);
  Key(31, kDown);
  Key(13, kReturn);
  EXPECT_EQ(fView->Completions(), nullptr);
  EXPECT_EQ(Lines()[1], "vU:=" + TbUtf16ToUtf8(offered[1].text)) << "the second candidate over the typed word";
  Type("\nvV:=se");
  Key('\t', 48);
  ASSERT_NE(fView->Completions(), nullptr);
  Key(27, 53);
  EXPECT_EQ(fView->Completions(), nullptr) << "Escape closes the list";
  EXPECT_EQ(Lines()[2], "vV:=se");
  Type("zz");
  Key('\t', 48);
  EXPECT_EQ(fView->Completions(), nullptr) << "no candidate: nothing happens";
}

}  // namespace

namespace {

// The appearance read from the structure's 'MeP#' 1000: a resource shorter than 59 bytes turns block
// display on and keeps the drag setting; the 61 bytes written read back the same.
TEST_F(EditorViewKeysTest, TheEditorSettingsReadAndWriteTheirResource) {
  std::vector<uint8_t> shortOne(57, 0);
  shortOne[4 * 8] = 10;  // style 9's red
  shortOne[56] = 1;      // line numbers
  ME_Appearance a = MethodEditorState::DefaultAppearance();
  a.blockDisplay = false;
  a.dragAllowed = false;
  ReadAppearance(shortOne, &a);
  EXPECT_TRUE(a.lineNumbers);
  EXPECT_TRUE(a.blockDisplay) << "a short resource turns block display on";
  EXPECT_FALSE(a.dragAllowed) << "and keeps the drag setting";
  EXPECT_EQ(a.styles[8].red, 10);
  a.indentation = 25;
  a.typeAhead = false;
  const std::vector<uint8_t> bytes = AppearanceBytes(a);
  ASSERT_EQ(bytes.size(), size_t(kEditorSettingsBytes));
  ME_Appearance back = MethodEditorState::DefaultAppearance();
  ReadAppearance(bytes, &back);
  EXPECT_EQ(AppearanceBytes(back), bytes);

  Replace(TbFourCC("MeP#"), 1000, bytes);
  TokenisedMethod(3, "settings", {"If (vA=1)", "vB:=1", "End if"});
  ME_EditorView& view = Open(3);
  EXPECT_TRUE(TheMethodEditorState().appearance.lineNumbers) << "the first view reads the structure's settings";
  EXPECT_EQ(view.GetLineLeft(1), view.GetLineNumberWidth() + 25 + 31);
  uint8_t face = 9;
  const bool wasServer = ProgramIsServer();
  SetProgramIsServer(false);
  const TbRGBColor unknown = GetKindStyle(8, &face);
  EXPECT_EQ(unknown.red, 10 * 256) << "the lists take the style in 16-bit components";
  EXPECT_EQ(face, 0);
  SetProgramIsServer(true);
  const TbRGBColor server = GetKindStyle(8, &face);
  SetProgramIsServer(wasServer);
  EXPECT_EQ(face, 0);
  EXPECT_EQ(server.red, 255) << "the server answers black";
}

// The font saved is stored and read back at the next use; a size no font has is refused.
TEST_F(EditorViewKeysTest, TheSavedEditorFontIsStoredAndReadBack) {
  std::string name;
  double size = 0;
  GetEditorFont(&name, &size);
  EXPECT_EQ(name, kDefaultFontName);
  ASSERT_TRUE(SaveEditorFont("DejaVu Sans Mono", 14));
  TheMethodEditorState().fontNumber = -1;
  TheMethodEditorState().fontName.clear();
  GetEditorFont(&name, &size);
  EXPECT_EQ(name, "DejaVu Sans Mono") << "read from the stored resource";
  EXPECT_EQ(size, 14);
  for (int32_t refused : {0, 3, 97}) EXPECT_FALSE(SaveEditorFont("Other", refused)) << refused;
  GetEditorFont(&name, &size);
  EXPECT_EQ(name, "DejaVu Sans Mono");
}

}  // namespace

namespace {

// A megabyte line pasted from outside is shown, clicked into, typed into and drawn like any other.
TEST_F(EditorViewKeysTest, AMegabyteLineIsClickedTypedIntoAndDrawn) {
  TokenisedMethod(3, "huge", {"vA:=1"});
  ME_EditorView& view = Open(3);
  const std::string huge = "vE:=\"" + std::string(1 << 20, 'x') + "\"";
  fDocument->SetSelection(int32_t(fDocument->Text().size()), int32_t(fDocument->Text().size()));
  fDocument->Paste(ME_Utf8ToText("\r" + huge), kUndoPaste);
  ASSERT_EQ(fDocument->LineCount(), 2);
  Click(300, view.LineHeight() + view.LineHeight() / 2);
  EXPECT_EQ(fDocument->LineOfOffset(fDocument->Selection().start, false), 1);
  Type("y");
  EXPECT_EQ(ME_PlainText(fDocument->GetLineText(1, false)).size(), huge.size() + 1) << "the character went in";
  Paint();
  EXPECT_FALSE(fDocument->ErrorText().empty()) << "the line is marked as one that cannot be stored";
}

}  // namespace
