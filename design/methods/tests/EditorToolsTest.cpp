// The editor view's tools on the headless screen, driven by injected clicks and keys: the context menu
// (its commands, the clipboard history, the go-to-line request), the bracket's flash, F1's help, a file
// imported and the method exported, and the run of the method through the shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <chrono>
#include <cstring>
#include <thread>

#include "design/methods/CommandSyntax.h"
#include "design/methods/ME_EditorSettings.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/tests/EditorScreen.h"
#include "design/methods/MethodTexts.h"
#include "language/core/CommandCatalogue.h"
#include "language/core/CommandMenus.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTextConversion.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "language/core/MethodLookup.h"
#include "toolbox/system/PreferenceStartUp.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/views/HelpTip.h"

namespace {

int32_t gTopic = -1;
std::vector<std::pair<uint32_t, int16_t>> gRuns;
std::string gDialogPath;

class EditorToolsTest : public EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    fShell = Installed<MethodEditorShellServices>();
    MethodEditorShellServices shell = fShell;
    shell.openLanguageHelp = [](int32_t topic) {
      gTopic = topic;
      return true;
    };
    shell.postRunMessage = [](uint32_t message, int16_t position) { gRuns.emplace_back(message, position); };
    InstallHook<MethodEditorShellServices>(shell);
    fDialogs = Installed<FileDialogServices>();
    const auto answer = [](const FileDialogRequest&, FileDialogAnswer* a) -> TbOSErr {
      a->path = gDialogPath;
      return 0;
    };
    InstallHook<FileDialogServices>({.runSaveDialog = answer, .runOpenDialog = answer});
    gTopic = -1;
    gRuns.clear();
    for (auto& s : TheMethodEditorState().clipboardHistory) s.clear();
    TheMethodEditorState().bracketMode = 0;
  }
  void TearDown() override {
    InstallHook<MethodEditorShellServices>(fShell);
    InstallHook<FileDialogServices>(fDialogs);
    EditorScreen::TearDown();
  }

  // The screen's point of a place of the view's content.
  DisplayPoint Screen(int32_t x, int32_t y) const {
    int32_t sx = 0, sy = 0;
    fView->GetScreenPosition(&sx, &sy);
    return DisplayPoint{.v = int16_t(sy + y), .h = int16_t(sx + x)};
  }
  // A right click (Control with the button) at a place of the view, released on the item of the
  // context menu that opened there.
  void ContextChoose(int32_t x, int32_t y, int32_t item) {
    const DisplayPoint at = Screen(x, y);
    DisplayInjectMouseDown(at, kDisplayControlKey);
    const DisplayPoint release{int16_t(at.v + (item - 1) * kTbPopUpItemHeight + 2), int16_t(at.h + 4)};
    DisplayMoveMouse(release);
    DisplayInjectMouseUp(release);
    Deliver();
  }
  // The press at one place, the release at another.
  void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint16_t modifiers = 0) {
    DisplayInjectMouseDown(Screen(fromX, fromY), modifiers);
    DisplayMoveMouse(Screen(toX, toY));
    DisplayInjectMouseUp(Screen(toX, toY), modifiers);
    Deliver();
  }
  // The offset of a column of a line's shown characters, past the style runs before it.
  int32_t Offset(int32_t line, int32_t column) const {
    const std::u16string& text = fDocument->Text();
    size_t at = size_t(fDocument->Lines()[size_t(line)].start);
    for (int32_t seen = 0;; ++at) {
      while (ME_IsRunStart(text, at)) at += kRunLength;
      if (seen++ == column || at >= text.size()) return int32_t(at);
    }
  }
  // The x of a column of a line, from the view's own measure.
  int32_t ColumnX(int32_t line, int32_t column) {
    int32_t x = 0, top = 0;
    fView->RectFromPosition(Offset(line, column), false, &x, &top);
    return x;
  }
  int32_t LineY(int32_t line) const { return line * fView->LineHeight() + fView->LineHeight() / 2; }

  MethodEditorShellServices fShell{};
  FileDialogServices fDialogs{};
};

// The items of the context menu, from 1, as the editor builds it.
enum { kUndoItem = 2, kCopyItem = 5, kSelectAllItem = 7, kGoToLineItem = 11, kEncloseItem = 14, kSwapItem = 15, kFlashFromItem = 18,
       kHistoryItem = 20 };

TEST_F(EditorToolsTest, TheContextMenuSelectsAllAndPastesAnEntryOfTheClipboardHistory) {
  TokenisedMethod(3, "context", {"vA:=1", "vB:=2"});
  Open(3);
  ContextChoose(200, LineY(0), kSelectAllItem);
  EXPECT_EQ(fDocument->Selection().start, 0);
  EXPECT_EQ(fDocument->Selection().end, int32_t(fDocument->Text().size()));
  ContextChoose(200, LineY(0), kCopyItem);
  EXPECT_EQ(TbUtf16ToUtf8(ME_PlainText(TheMethodEditorState().clipboardHistory[0])), "vA:=1\rvB:=2");
  Click(500, LineY(1));
  Key(13, kReturn);
  ContextChoose(200, LineY(2), kHistoryItem);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=2", "vA:=1", "vB:=2"}));
  ContextChoose(200, LineY(0), kUndoItem);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=2", ""})) << "the paste is one undo step";
}

// The context menu's last item opens the command themes, each over its commands: the command chosen
// is typed at the caret.
TEST_F(EditorToolsTest, TheContextMenuTypesACommandChosenByItsTheme) {
  TokenisedMethod(3, "commands", {""});
  Open(3);
  const int16_t theme = ThemeAtPosition(1);
  ASSERT_GT(theme, 0) << "the program's themes";
  const int16_t command = ThemeCommands(theme).at(1);
  unsigned char name[256];
  CommandName(command, name);
  ASSERT_GT(name[0], 0);
  // After the editor's choices, a separating line and the themes' item; the first theme opens beside
  // it, and its commands beside that.
  const int32_t item = int32_t(fView->ContextChoices().size()) + 2;
  const DisplayPoint at = Screen(200, LineY(0));
  DisplayInjectMouseDown(at, kDisplayControlKey);
  const DisplayPoint release{int16_t(at.v + (item - 1) * kTbPopUpItemHeight + kTbPopUpItemHeight + 2),
                             int16_t(at.h + 2 * kTbPopUpWidth + 4)};
  DisplayMoveMouse(release);
  DisplayInjectMouseUp(release);
  Deliver();
  ASSERT_EQ(Lines().size(), 1u);
  std::string typed = Lines()[0];
  for (char& c : typed) c = char(std::toupper(uint8_t(c)));
  EXPECT_EQ(typed, std::string(reinterpret_cast<char*>(name + 1), name[0])) << "the theme's second command";
}

TEST(CommandMenus, EachThemeHasAMenuWhoseItemsAreItsCommands) {
  CommandMenus menus;
  BuildCommandMenus(menus);
  const CommandCatalogue& catalogue = TheCommandCatalogue();
  ASSERT_EQ(menus.Menus().size(), catalogue.themeCommands.size());
  for (int16_t theme = 1; theme <= int16_t(menus.Menus().size()); ++theme) {
    TbMenuHandle menu = menus.Menus()[size_t(theme - 1)];
    const std::vector<int16_t>& commands = ThemeCommands(theme);
    ASSERT_NE(menu, nullptr) << theme;
    EXPECT_EQ(TbGetMenuID(menu), theme + kThemeMenuOffset);
    EXPECT_EQ(TbGetMenuHandle(int16_t(theme + kThemeMenuOffset)), menu) << "among the pop-up menus";
    ASSERT_EQ(TbCountMenuItems(menu), int16_t(commands.size()));
    for (int16_t item = 1; item <= int16_t(commands.size()); ++item)
      EXPECT_EQ(CommandOfMenuItem(true, TbGetMenuID(menu), item), commands[size_t(item - 1)]);
    EXPECT_EQ(CommandOfMenuItem(true, TbGetMenuID(menu), int16_t(commands.size() + 1)), 0) << "past the commands";
    EXPECT_EQ(CommandOfMenuItem(false, TbGetMenuID(menu), 1), 0) << "an item not enabled";
  }
  EXPECT_EQ(CommandOfMenuItem(true, kThemeMenuOffset, 1), 0) << "no theme's menu";
}

// The context menu's swap exchanges the sides of the assignments of the lines dragged over; the
// shortcut undoes it.
TEST_F(EditorToolsTest, TheContextMenuSwapsTheAssignmentsOfTheSelectedLines) {
  TokenisedMethod(3, "swap", {"vA:=vB", "vC:=vD+1  `why", "vE:=vF"});
  Open(3);
  Drag(ColumnX(0, 2), LineY(0), ColumnX(1, 2), LineY(1));
  ContextChoose(200, LineY(0), kSwapItem);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vB:=vA", "vD+1:=vC__`why", "vE:=vF"}));
  Key('z', kLetterKey, kDisplayCmdKey);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=vB", "vC:=vD+1__`why", "vE:=vF"}));
}

// The context menu's enclosing selection takes the parentheses around a clicked caret, then the ones
// around those.
TEST_F(EditorToolsTest, TheContextMenuSelectsTheParenthesesAroundTheCaret) {
  TokenisedMethod(3, "enclose", {"vA:=(vB*(vC+1))"});
  Open(3);
  Click(ColumnX(0, 10), LineY(0));
  ContextChoose(ColumnX(0, 10), LineY(0), kEncloseItem);
  EXPECT_EQ(TbUtf16ToUtf8(ME_PlainText(fDocument->GetSelectedText())), "(vC+1)");
  ContextChoose(ColumnX(0, 10), LineY(0), kEncloseItem);
  EXPECT_EQ(TbUtf16ToUtf8(ME_PlainText(fDocument->GetSelectedText())), "(vB*(vC+1))");
}

TEST_F(EditorToolsTest, GoToLineAsksForTheNumberAndSelectsThatLine) {
  TokenisedMethod(3, "lines", {"vA:=1", "vB:=2", "vC:=3", "vD:=4"});
  Open(3);
  SetAlertsAllowed(true);
  // The request opens at the menu's choice and takes the keys that follow.
  const DisplayPoint at = Screen(200, LineY(0));
  DisplayInjectMouseDown(at, kDisplayControlKey);
  const DisplayPoint release{int16_t(at.v + (kGoToLineItem - 1) * kTbPopUpItemHeight + 2), int16_t(at.h + 4)};
  DisplayMoveMouse(release);
  DisplayInjectMouseUp(release);
  DisplayInjectKeyDown('3', 20);
  DisplayInjectKeyUp('3', 20);
  DisplayInjectKeyDown(13, kReturn);
  DisplayInjectKeyUp(13, kReturn);
  Deliver();
  SetAlertsAllowed(false);
  EXPECT_EQ(fDocument->LineOfOffset(fDocument->Selection().start, false), 2) << "line 3";
  const struct {
    const char* answer;
    int32_t line;
  } kCases[] = {{"2", 1}, {"99", 3}, {"", 0}, {"0", 0}, {"4 lines", 3}};
  for (const auto& c : kCases) {
    EXPECT_TRUE(fView->GoToLine(c.answer)) << c.answer;
    EXPECT_EQ(fDocument->LineOfOffset(fDocument->Selection().start, false), c.line) << c.answer;
  }
}

TEST_F(EditorToolsTest, TheBracketACloserMatchesIsFoundOnItsLine) {
  const struct {
    const char16_t* text;
    char16_t typed;
    int32_t opener;
  } kCases[] = {
      {u"a:=(b+(c)", u')', 3},      {u"a:=(b+(c", u')', 6},   {u"x:=[t]y[", u']', 7},
      {u"a:=\"xy\" + \"z", u'"', 10}, {u"a:=\"x\\\"y", u'"', 3}, {u"a:=b", u')', -1},
      {u"(\ra:=b", u')', -1},       {u"s{2}", u'}', -1},      {u"s{", u'}', 1},
  };
  for (const auto& c : kCases) {
    const std::u16string text = std::u16string(c.text) + c.typed;
    EXPECT_EQ(ME_FindBracketOpener(text, int32_t(text.size()), c.typed), c.opener) << TbUtf16ToUtf8(text);
  }
}

TEST_F(EditorToolsTest, TheFlashFromTheOpenerChangesNothingAndLeavesTheCaretAfterTheCloser) {
  TokenisedMethod(3, "flash", {""});
  Open(3);
  ContextChoose(200, LineY(0), kFlashFromItem);
  EXPECT_EQ(TheMethodEditorState().bracketMode, 2);
  Type("vA:=(b)");
  EXPECT_EQ(BeforeCaret(), "vA:=(b)");
  EXPECT_EQ(fDocument->Selection().start, fDocument->Selection().end);
}

TEST_F(EditorToolsTest, F1OpensTheHelpOfTheCommandUnderTheCaretOrSaysWhyTheLineIsWrong) {
  TokenisedMethod(3, "help", {"vA:=Length(\"xy\")+1"});
  Open(3);
  unsigned char name[] = "\x06Length";
  const int16_t length = FindCommand(name);
  ASSERT_GT(length, 0);
  const struct {
    int32_t column;
    int32_t topic;
  } kCases[] = {{6, length}, {13, length}, {1, -1}};
  for (const auto& c : kCases) {
    gTopic = -1;
    const int beeps = DisplayBeepCount();
    fDocument->SetSelection(Offset(0, c.column), Offset(0, c.column));
    Key(16, 122);
    EXPECT_EQ(gTopic, c.topic) << "column " << c.column;
    EXPECT_EQ(DisplayBeepCount(), beeps + (c.topic < 0 ? 1 : 0)) << "a beep where no command is";
  }
}

TEST_F(EditorToolsTest, AFilesTextIsImportedAsOneUndoStepAndTheMethodExportedWhole) {
  TokenisedMethod(3, "files", {"vA:=1", "vB:=length(\"é\")"});
  Open(3);
  TempFolder folder;
  gDialogPath = folder / "method.txt";
  fView->DoCommand(MenuCommand(kMethodMenu, 23));
  std::ifstream in(gDialogPath, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, "vA:=1\r\nvB:=LENGTH(\"\x8E\")") << "lines joined by CR LF, in the Macintosh set";
  EXPECT_FALSE(std::filesystem::exists(gDialogPath + ".new"));
  // The same file read back at the end of the method; undo takes it away again.
  fDocument->SetSelection(int32_t(fDocument->Text().size()), int32_t(fDocument->Text().size()));
  Key(13, kReturn);
  fView->DoCommand(MenuCommand(kMethodMenu, 22));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=LENGTH(\"é\")", "vA:=1", "vB:=LENGTH(\"é\")"}));
  Key('z', kLetterKey, kDisplayCmdKey);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=LENGTH(\"é\")", ""}));
  // A file that cannot be read inserts nothing.
  gDialogPath = folder / "missing.txt";
  EXPECT_FALSE(fView->ImportPath(gDialogPath));
  EXPECT_EQ(fDocument->LineCount(), 3);
}

// A method file holds the tokenised lines, packed as the code resource is stored: read back by the
// import it gives the lines in their normal form, typed in at the caret as one undo step; a file cut
// short is refused with nothing inserted.
TEST_F(EditorToolsTest, AMethodFileHoldsTheTokenisedLinesAndImportsAsTyped) {
  TokenisedMethod(3, "files", {"vA:=1", "If (vA=1)", "vB:=length(\"é\")", "End if"});
  Open(3);
  TempFolder folder;
  gDialogPath = folder / "method.Cq9";
  fView->DoCommand(MenuCommand(kMethodMenu, 23));
  std::ifstream in(gDialogPath, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(written.size(), 10u);
  EXPECT_EQ(written.find("LENGTH"), std::string::npos) << "tokens, not text";
  std::u16string text;
  ASSERT_TRUE(fDocument->ReadMethodFile(written, &text));
  EXPECT_EQ(TbUtf16ToUtf8(text), "vA:=1\rIf (vA=1)\rvB:=LENGTH(\"é\")\rEnd if ");
  const std::vector<std::string> lines = {"vA:=1", "If (vA=1)", "vB:=LENGTH(\"é\")", "End if "};
  fDocument->SetSelection(int32_t(fDocument->Text().size()), int32_t(fDocument->Text().size()));
  Key(13, kReturn);
  const std::vector<std::string> before = Lines();
  fView->DoCommand(MenuCommand(kMethodMenu, 22));
  std::vector<std::string> twice = lines;
  twice.insert(twice.end(), lines.begin(), lines.end());
  EXPECT_EQ(Lines(), twice) << "typed in at the caret";
  Key('z', kLetterKey, kDisplayCmdKey);
  EXPECT_EQ(Lines(), before) << "one undo step";
  // Cut short: refused, nothing inserted.
  {
    std::ofstream cut(gDialogPath, std::ios::binary | std::ios::trunc);
    cut << written.substr(0, written.size() - 3);
  }
  EXPECT_FALSE(fDocument->ReadMethodFile(written.substr(0, written.size() - 3), &text));
  EXPECT_FALSE(fView->ImportPath(gDialogPath));
  EXPECT_EQ(Lines(), before);
}

TEST_F(EditorToolsTest, TextDroppedFromAnotherProgramIsPastedWhereItFell) {
  TokenisedMethod(3, "drop", {"vA:=1", "vB:=2"});
  Open(3);
  DisplayInjectDrop(Screen(500, LineY(1)), kDisplayDropText, "+3\r\nvC:=4");
  Deliver();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=2+3", "vC:=4"}));
  Key('z', kLetterKey, kDisplayCmdKey);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=2"}));
  DisplayInjectDrop(Screen(500, LineY(0)), kDisplayDropFile, "/tmp/a file");
  Deliver();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=2"})) << "a file's path is not taken";
}

// The run saves first, then asks the design process by the message of its kind for the method at its
// place in the method list.
TEST_F(EditorToolsTest, TheRunSavesTheMethodAndAsksTheDesignProcessForIt) {
  TokenisedMethod(3, "run", {"vA:=1"});
  Open(3);
  Click(500, LineY(0));
  Type("2");
  fDocument->Run(false);
  EXPECT_FALSE(fDocument->IsDirty()) << "saved first";
  fDocument->Run(true);
  fDocument->Run(false, true);
  fDocument->Run(true, true);
  const int16_t position = FindMethodPosition(3);
  ASSERT_GT(position, 0);
  EXPECT_EQ(gRuns, (std::vector<std::pair<uint32_t, int16_t>>{{TbFourCC("EXND"), position},
                                                              {TbFourCC("EXEM"), position},
                                                              {TbFourCC("EXEN"), position},
                                                              {TbFourCC("EXDN"), position}}));
}

}  // namespace

namespace {

// With the companion file that holds the commands' syntax lines, which the program's list 2 names.
class EditorBalloonTest : public EditorToolsTest {
 protected:
  void SetUp() override {
    EditorToolsTest::SetUp();
    fNames = CreateOpenResFile(fFolder / "names.rsrc");
    ASSERT_NE(fNames, -1);
    TbAddResource(MakeStringList({"Q9 Server", "Q9 Server"}), kTbTypeStringList, 2, nullptr);
    ASSERT_NE(OpenAuxiliaryResourceFile(), -1) << "the companion file beside the test program";
    TbUseResFile(fNames);
  }
  void TearDown() override {
    if (AuxiliaryResFile != -1) TbCloseResFile(AuxiliaryResFile);
    AuxiliaryResFile = -1;
    TbCloseResFile(fNames);
    EditorToolsTest::TearDown();
  }
  int16_t fNames = -1;
};

// The balloon comes once the caret rested in a typing run: a command's syntax for its beginning.
TEST_F(EditorBalloonTest, TheBalloonOfARestingCaretShowsTheSyntaxOfTheCommandTyped) {
  TokenisedMethod(3, "balloon", {""});
  Open(3);
  Type("vT:=substrin");
  fView->IdleTip();
  EXPECT_TRUE(fView->TipText().empty()) << "not before the caret rested";
  std::this_thread::sleep_for(std::chrono::milliseconds(1600));
  fView->IdleTip();
  unsigned char name[] = "\x09Substring";
  VSharedUniString syntax;
  GetCommandSyntax(FindCommand(name), syntax);
  ASSERT_GT(syntax.GetLength(), 0);
  EXPECT_EQ(TbUtf16ToUtf8(fView->TipText()), TbUtf16ToUtf8(std::u16string(syntax.GetText(), size_t(syntax.GetLength()))));
  EXPECT_TRUE(HelpTipShown());
  HideHelpTip(false);
}

}  // namespace

namespace {

// The font the structure's preferences name, at their size, draws the lines; a size no font has is
// taken for none.
TEST_F(EditorToolsTest, TheLinesAreDrawnInTheFontAndSizeOfThePreferences) {
  TokenisedMethod(3, "font", {"vA:=1"});
  TheMethodEditorState().fontNumber = -1;
  const int32_t standard = Open(3).LineHeight();
  const struct {
    int32_t size;
    bool larger;
  } kCases[] = {{28, true}, {5000, false}};
  for (const auto& c : kCases) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &c.size, 4);
    Replace(kFontSizeType, kFontId, bytes);
    TheMethodEditorState().fontNumber = -1;
    delete fWindow;
    fWindow = nullptr;
    EXPECT_EQ(Open(3).LineHeight() > standard, c.larger) << c.size;
  }
  TheMethodEditorState().fontNumber = -1;
}

}  // namespace
