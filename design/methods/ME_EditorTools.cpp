// The editor view's tools around typing: go to a line, the flash of the bracket a closer matches, the
// help of F1, a file's text imported and the method exported, the context menu with the clipboard
// history, the clipboard slots and the macros, and a selection dragged to another place of the text.
#include <algorithm>
#include <cstring>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "design/methods/CompilerWindow.h"
#include "design/methods/ME_PlugIn.h"
#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/LineCheck.h"
#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/ME_Macro.h"
#include "design/methods/ME_TipsWindow.h"
#include "design/methods/MacroFiles.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/MethodEditorTexts.h"
#include "design/methods/MethodTexts.h"
#include "language/core/CommandCatalogue.h"
#include "language/core/CommandMenus.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "platform/host/HostIniFile.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbTime.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/RequestDialog.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/SwapWalker.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VSharedUniString.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/FrameTextDrop.h"
#include "toolbox/views/VClic.h"

namespace {

constexpr int16_t kBeep = 1;
constexpr int16_t kContextMenuId = 6600, kContextTexts = 6600, kRequestTexts = 6601, kCommandsItem = 19;
enum : int16_t { kGoToLinePrompt = 1, kFileNotRead = 2, kFileNotWritten = 3, kTextFilesName = 4, kMethodFilesName = 5 };
// The tokenised form of a method written to a file, as its code resource is stored.
constexpr TbTypeCode kMethodFileType = TbFourCC("CCQ9");
constexpr char kMethodFileExtension[] = "CQ9";
// Eight phases of 15 ticks make a full flash last 120 ticks, unless input ends it.
constexpr int32_t kFlashPhases = 8, kFlashTicks = 15;
constexpr size_t kMenuEntryLength = 40;
constexpr int64_t kLargestImport = 64 * 1024 * 1024;

// The items of the context menu: the text's item in its string list and the command it sends.
struct ContextItem {
  int16_t text;
  int32_t command;
};
// The table's order is the menu's order. The last three entries must stay the bracket-flash modes
// 0, 1 and 2, since HandleContextClick finds the item to check by counting from the table's end:
// with 18 entries, the modes are items 16, 17 and 18.
constexpr ContextItem kContextItems[] = {
    {1, MenuCommand(kMethodMenu, 25)}, {2, MenuCommand(kEditMenu, 1)},     {3, MenuCommand(kEditMenu, 2)},
    {4, MenuCommand(kEditMenu, 4)},    {5, MenuCommand(kEditMenu, 5)},     {6, MenuCommand(kEditMenu, 6)},
    {7, MenuCommand(kEditMenu, 8)},    {8, MenuCommand(kMethodMenu, 14)},  {9, MenuCommand(kMethodMenu, 9)},
    {10, MenuCommand(kMethodMenu, 8)}, {11, MenuCommand(kMethodMenu, 3)},  {12, MenuCommand(kMethodMenu, 22)},
    {13, MenuCommand(kMethodMenu, 23)}, {18, MenuCommand(kMethodMenu, 10)}, {17, MenuCommand(kMethodMenu, 15)}, {14, MenuCommand(kMethodMenu, 17)},
    {15, MenuCommand(kMethodMenu, 18)}, {16, MenuCommand(kMethodMenu, 19)},
};

void Alert(const std::string& text) {
  if (!AlertsAllowed()) return;
  unsigned char message[256];
  ToPString(text, message);
  ShowAttentionAlert(message);
}

std::string Mac(const std::u16string& text) { return TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(text)); }

// A press of a key or of the button waiting in the queue ends the flash early.
bool InputPending() {
  TbEventRecord event{};
  // TbEventAvail only looks: the event stays queued, so the key that cuts a flash short is still
  // typed.
  return TbEventAvail(kTbKeyDownMask | kTbAutoKeyMask | kTbMouseDownMask, &event);
}

// Waits a number of ticks, letting the other processes run; false when input came first.
bool WaitTicks(uint32_t ticks) {
  const uint32_t until = TbTickCount() + ticks;
  // The signed difference keeps the test right when the tick counter wraps: started at 0xFFFFFFF6
  // with 15 ticks, until is 5 and the difference begins at -15.
  while (int32_t(TbTickCount() - until) < 0) {
    if (InputPending()) return false;
    if (CurrentProcessNumber() > 0) YieldToScheduler();
    else std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}


}  // namespace

// Flattens a text into one menu line: style runs are dropped, a line end shows as a literal \n,
// and characters go to Mac Roman one by one. The result is cut at 40 bytes, so an entry with its
// dots is at most 43 long and fits the Pascal string of a menu item.
std::string ME_MenuEntryText(const std::u16string& text) {
  std::string out;
  for (char16_t c : ME_PlainText(text)) {
    if (c == kLineEnd) out += " \\n ";
    else out += Mac(std::u16string(1, c));
  }
  if (out.size() > kMenuEntryLength) out = out.substr(0, kMenuEntryLength) + "...";
  return out;
}

// Turns a choice number back into its menu text. The number is a base constant plus an index, so
// its range tells the source; everything from kMacroChoice up is taken for a macro. A number whose
// entry is gone gives an empty string.
std::string ME_ChoiceText(int32_t choice) {
  const auto& state = TheMethodEditorState();
  if (choice >= kMacroChoice) {
    const ME_Macro* macro = TheMacros() ? TheMacros()->MacroAt(choice - kMacroChoice) : nullptr;
    return macro ? Mac(std::u16string(macro->name.GetText(), size_t(macro->name.GetLength()))) : std::string();
  }
  if (choice >= kSlotChoice && choice < kSlotChoice + int32_t(state.clipboardSlots.size()))
    return std::to_string(choice - kSlotChoice + 1) + ": " + ME_MenuEntryText(state.clipboardSlots[size_t(choice - kSlotChoice)]);
  if (choice >= kHistoryChoice && choice < kHistoryChoice + int32_t(state.clipboardHistory.size()))
    return ME_MenuEntryText(state.clipboardHistory[size_t(choice - kHistoryChoice)]);
  return std::string();
}

// Lists the choice numbers of the non-empty history entries, the non-empty slots and the visible
// macros, with 0 as the divider between groups. Setting separated to false only asks for a
// divider; add puts it in when the next entry really comes, so an empty group leaves neither a
// doubled nor a trailing line. Two history entries and slot 0 give history 0, history 1, 0, slot
// 0.
std::vector<int32_t> ME_TextChoices(bool clipboard, bool macros) {
  std::vector<int32_t> choices;
  const auto& state = TheMethodEditorState();
  bool separated = choices.empty();
  const auto add = [&](int32_t choice) {
    if (!separated) choices.push_back(0);
    separated = true;
    choices.push_back(choice);
  };
  if (clipboard) {
    for (size_t i = 0; i < state.clipboardHistory.size(); ++i)
      if (!state.clipboardHistory[i].empty()) add(kHistoryChoice + int32_t(i));
    if (!choices.empty()) separated = false;
    for (size_t i = 0; i < state.clipboardSlots.size(); ++i)
      if (!state.clipboardSlots[i].empty()) add(kSlotChoice + int32_t(i));
  }
  if (macros) {
    if (!choices.empty()) separated = false;
    // VisibleMacroIndex takes a place counted from one and ends the list with a negative result.
    // The choice holds the index it returns, which ME_ChoiceText and RunMacro hand to MacroAt.
    if (const ME_MacroArray* list = TheMacros())
      for (int32_t n = 1; list->VisibleMacroIndex(n) >= 0; ++n) add(kMacroChoice + list->VisibleMacroIndex(n));
  }
  return choices;
}

// Builds a temporary menu from the choices, tracks it at the given point and translates the pick
// back to a choice number. commandTexts and enabled may be shorter than choices: further entries
// get their text from ME_ChoiceText and stay enabled. A result of 0 means nothing was picked; a
// command from the themes submenus comes back as kCommandChoice plus its number.
int32_t ME_PopUpChoices(const std::vector<int32_t>& choices, const std::vector<std::string>& commandTexts,
                        const std::vector<bool>& enabled, int16_t checked, int16_t top, int16_t left,
                        const CommandMenus* commands, const std::string& commandsTitle) {
  if (choices.empty()) return 0;
  TbMenuHandle menu = TbNewMenu(kContextMenuId, reinterpret_cast<const unsigned char*>("\x00"));
  if (!menu) return 0;
  for (size_t i = 0; i < choices.size(); ++i) {
    std::string text = choices[i] == 0 ? std::string("(-") : i < commandTexts.size() ? commandTexts[i] : ME_ChoiceText(choices[i]);
    unsigned char item[256];
    ToPString(text.empty() ? std::string(" ") : text, item);
    // Only dividers go through TbAppendMenu, since the Menu Manager's AppendMenu reads characters
    // such as ( as instructions; a clipboard text must appear as it is.
    if (choices[i] == 0) TbAppendMenu(menu, item);
    else TbAppendMenuItem(menu, item);
    // Menu items count from one and dividers count as items, so choice i is item i + 1.
    if (i < enabled.size() && !enabled[i]) TbDisableMenuItem(menu, int16_t(i + 1));
  }
  if (checked > 0) TbCheckMenuItem(menu, checked, true);
  TbMenuHandle themes = commands ? NewCommandThemesMenu(*commands) : nullptr;
  if (themes) {
    // The submenu must be in the menu list while the popup is tracked, because the parent item
    // refers to it by menu ID: the hierarchical command character makes the mark field hold that
    // ID.
    TbInsertMenu(themes, kTbHierarchicalMenu);
    unsigned char title[256];
    ToPString(commandsTitle.empty() ? std::string(" ") : commandsTitle, title);
    TbAppendMenu(menu, reinterpret_cast<const unsigned char*>("\x02(-"));
    TbAppendMenuItem(menu, title);
    TbSetMenuItemCommand(menu, TbCountMenuItems(menu), kTbHierarchicalCommand);
    TbSetMenuItemMark(menu, TbCountMenuItems(menu), kThemeMenuOffset);
  }
  while (TbStillDown()) {
    if (CurrentProcessNumber() > 0) YieldToScheduler();
  }
  const int32_t full = TbPopUpMenuSelect(menu, top, left, 1);
  TbDisposeMenu(menu);
  if (themes) {
    TbDeleteMenu(kThemeMenuOffset);
    TbDisposeMenu(themes);
  }
  // The selection packs the menu's ID in the high word and the item in the low word: 0x19C80003 is
  // menu 6600, item 3.
  const int16_t from = int16_t(full >> 16), picked = int16_t(full & 0xFFFF);
  if (from != kContextMenuId && from > kThemeMenuOffset) {
    const int16_t command = CommandOfMenuItem(true, from, picked);
    return command > 0 ? kCommandChoice + command : 0;
  }
  // The themes title is appended behind the choices, so its item number lies past choices.size()
  // and counts as no pick.
  if (from != kContextMenuId || picked < 1 || picked > int32_t(choices.size())) return 0;
  return choices[size_t(picked - 1)];
}

// Gives the offset of the opener that belongs to the closer just typed, or -1. The closer itself,
// at caret - 1, is left out of the scan.
int32_t ME_FindBracketOpener(const std::u16string& text, int32_t caret, char16_t typed) {
  char16_t opener = 0;
  switch (typed) {
    case u')': opener = u'('; break;
    case u']': opener = u'['; break;
    case u'}': opener = u'{'; break;
    case u'"': opener = u'"'; break;
    default: return -1;
  }
  // The scan stays on the caret's line; the style runs are no characters.
  int32_t lineStart = caret - 1;
  while (lineStart > 0 && text[size_t(lineStart - 1)] != kLineEnd) --lineStart;
  if (lineStart < 0) return -1;
  std::vector<int32_t> places;
  for (int32_t i = lineStart; i < caret - 1;) {
    if (ME_IsRunStart(text, size_t(i))) {
      i += kRunLength;
      continue;
    }
    places.push_back(i++);
  }
  if (typed == u'"') {
    // The quotes before the caret pair up from the line's start; an escaped one counts for nothing.
    int32_t open = -1;
    for (size_t k = 0; k < places.size(); ++k) {
      const char16_t c = text[size_t(places[k])];
      if (c != u'"' || (k > 0 && text[size_t(places[k - 1])] == u'\\')) continue;
      // Each counted quote toggles between open and closed, so a typed quote that itself opens a
      // string gets -1. In "a" & "b" the quotes at 0 and 2 cancel out and the one at 6 answers the
      // last.
      open = open < 0 ? places[k] : -1;
    }
    return open;
  }
  // Walking back, depth counts closers still waiting for their opener: in (a(b)) the closer at 4
  // raises it to 1, the opener at 2 brings it back to 0, and the opener at 0 is the answer.
  int32_t depth = 0;
  for (auto it = places.rbegin(); it != places.rend(); ++it) {
    const char16_t c = text[size_t(*it)];
    if (c == typed) ++depth;
    else if (c == opener && depth-- == 0) return *it;
  }
  return -1;
}

// ---- go to line ----

bool ME_EditorView::GoToLine(const std::string& answer) {
  int64_t number = 0;
  for (char c : answer) {
    if (c < '0' || c > '9') break;
    // Held at INT32_MAX after every digit, so a long run of digits cannot overflow the 64-bit
    // product.
    number = std::min<int64_t>(number * 10 + (c - '0'), INT32_MAX);
  }
  // The upper bound is at least 1, as std::clamp needs its bounds in order even when the document
  // has no lines.
  number = std::clamp<int64_t>(number, 1, std::max(fDocument.LineCount(), 1));
  fDocument.EndTypingRun();
  if (!fDocument.SelectLine(int32_t(number))) {
    TbSysBeep(kBeep);
    return false;
  }
  fDocument.RevealSelection();
  fDocument.Relayout(false, true);
  ShowSelection(1);
  return true;
}

void ME_EditorView::GoToLineDialog() {
  unsigned char prompt[256], text[256] = {0};
  ToPString(TbIndText(kRequestTexts, kGoToLinePrompt), prompt);
  if (!ShowRequestDialog(prompt, text, nullptr, nullptr)) return;
  GoToLine(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

// ---- the bracket's flash ----

void ME_EditorView::FlashBracket(char16_t typed) {
  const int16_t mode = TheMethodEditorState().bracketMode;
  // A copy, as the code below writes through the reference that Selection() returns and has to put
  // the caret back afterwards.
  const ME_Selection kept = fDocument.Selection();
  if (mode == 0 || kept.start != kept.end) return;
  const int32_t opener = ME_FindBracketOpener(fDocument.Text(), kept.start, typed);
  if (opener < 0) return;
  fDocument.Selection().start = opener;
  // Mode 1 marks only the opener; mode 2 marks everything from it up to the caret.
  fDocument.Selection().end = mode == 1 ? opener + 1 : kept.start;
  for (int32_t phase = 0; phase < kFlashPhases; ++phase) {
    // Even phases show the selection and odd ones hide it. Input can break out in either, so the
    // flag is set again after the loop.
    fSelectionShown = phase % 2 == 0;
    InvalidateLine(fDocument.LineOfOffset(opener, false));
    Invalidate(kRedrawNow);
    if (!WaitTicks(kFlashTicks)) break;
  }
  fSelectionShown = true;
  fDocument.Selection().start = kept.start;
  fDocument.Selection().end = kept.end;
  Invalidate(kRedrawLater);
}

void ME_EditorView::SetBracketMode(int16_t mode) {
  TheMethodEditorState().bracketMode = std::clamp<int16_t>(mode, 0, 2);
}

// ---- help ----

void ME_EditorView::ExplainError() {
  // Parses the caret's line by itself and opens the help for the command found there. The caret is
  // carried over in two steps, first to its place in the plain text, then by GetResultText to its
  // place in the parser's text, which is where the tokens' start and end are compared with it.
  const ME_Selection& sel = fDocument.Selection();
  const int32_t line = fDocument.LineOfOffset(sel.start, false);
  const int32_t lineStart = fDocument.Lines()[size_t(line)].start;
  const std::u16string source = fDocument.GetLineText(line, false);
  // The caret's place among the line's characters without their style runs, then in the parser's text.
  int32_t plainCaret = 0;
  for (int32_t i = 0; i < sel.start - lineStart && i < int32_t(source.size());) {
    if (ME_IsRunStart(source, size_t(i))) {
      i += kRunLength;
      continue;
    }
    ++plainCaret, ++i;
  }
  const std::u16string plain = ME_PlainText(source);
  CParser parser;
  const int16_t error = parser.Parse(fDocument.Context(), VSharedUniString(plain.data(), int32_t(plain.size())), true, nullptr);
  VSharedUniString styled;
  int32_t caret = plainCaret;
  parser.GetResultText(styled, &caret, false);
  const auto& shell = Installed<MethodEditorShellServices>();
  if (error != 0) {
    fDocument.SetErrorText(UnreadableReason(error));
    shell.openLanguageHelp(0);
    return;
  }
  // The command under the caret, else the one whose parameters hold it.
  int16_t command = 0;
  for (int32_t i = 0; i < parser.TokenCount(); ++i) {
    const CToken* token = parser.GetToken(i);
    // Both ends count as inside, so a caret directly behind a command's last character still finds
    // it.
    if (token->Record().Kind() == kTokenCommand && token->Start() <= caret && caret <= token->End()) {
      command = token->Record().Word(2);
      break;
    }
  }
  if (command == 0) command = CommandAtCaret(parser, caret);
  if (command <= 0 || !shell.openLanguageHelp(command)) TbSysBeep(kBeep);
}

// ---- files ----

namespace {

// A path whose name ends with the method files' extension, in either case.
bool IsMethodFilePath(const std::string& path) {
  const std::string ending = std::string(".") + kMethodFileExtension;
  if (path.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(path[path.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

FileDialogFilter MethodFilesFilter() {
  return {TbIndText(kRequestTexts, kMethodFilesName), kMethodFileExtension, kMethodFileType, false};
}

}  // namespace

bool ME_Document::ReadMethodFile(const std::string& bytes, std::u16string* text) const {
  // Renders a tokenised method as plain text, one text line per code line. The bytes are copied
  // first because the swap to host order is done in place. A refused file leaves text empty.
  text->clear();
  if (bytes.size() > size_t(INT32_MAX)) return false;
  std::vector<char> image(bytes.begin(), bytes.end());
  if (!SwapResourceByType(kSwapToHost, kMethodFileType, int32_t(image.size()), image.data())) return false;
  TbHandle code = nullptr;
  int16_t count = 0;
  if (!ReadMethodCode(image.data(), int32_t(image.size()), &code, &count, nullptr)) return false;
  // The count may be negative, as ExportMethodFile passes it when packing; its magnitude is the
  // number of lines.
  const int32_t n = count < 0 ? -int32_t(count) : count;
  for (int32_t i = 0; i < n; ++i) {
    TbHandle line = nullptr;
    // code is a block holding one handle per line. Each handle is read by its byte offset and
    // disposed once its line is rendered; the block goes last, as it holds the others.
    std::memcpy(&line, *code + int64_t(i) * int64_t(sizeof(TbHandle)), sizeof line);
    if (i > 0) *text += kLineEnd;
    CTokens2Text writer(line, fContext);
    VSharedUniString styled;
    writer.GetText(styled);
    std::u16string rendered = ME_PlainText(std::u16string(styled.GetText(), size_t(styled.GetLength())));
    rendered.erase(std::remove(rendered.begin(), rendered.end(), kLineEnd), rendered.end());
    *text += rendered;
    TbDisposeHandle(line);
  }
  if (code) TbDisposeHandle(code);
  return true;
}

bool ME_Document::ExportMethodFile(std::string* bytes) {
  // Parses line by line, collects the token blocks and packs them into the file's image. The first
  // unreadable line stops the work, and bytes then stays empty.
  bytes->clear();
  const int32_t n = std::min<int32_t>(LineCount(), kMaxMethodLines);
  std::vector<TbHandle> blocks;
  int32_t unreadable = 0;
  int16_t error = 0;
  for (int32_t i = 0; i < n && unreadable == 0; ++i) {
    CParser parser;
    const std::u16string plain = ME_PlainText(GetLineText(i, false));
    error = parser.Parse(fContext, VSharedUniString(plain.data(), int32_t(plain.size())), true, nullptr);
    // Tested after the parse, so that this reason replaces whatever the parser reported.
    if (plain.find(kNotText) != std::u16string::npos) error = kLineNotText;
    if (error != 0) {
      unreadable = i + 1;
      break;
    }
    FinishLineStream(parser.Stream());
    // TakeStream hands the block over to this method, which must dispose it; FinishLineStream
    // comes first, while the stream is still the parser's.
    blocks.push_back(parser.TakeStream());
  }
  std::vector<char> image;
  const bool packed = unreadable == 0 && PackMethodCode(blocks.data(), int16_t(-n), nullptr, &image);
  // Done before the error return, since an unreadable line leaves the blocks of the lines before
  // it already collected.
  for (TbHandle block : blocks) TbDisposeHandle(block);
  if (unreadable != 0) {
    // A line the tokeniser cannot read has no tokenised form: it is shown, as a save shows it.
    SetErrorText(UnreadableLineText(unreadable, error));
    SelectLine(unreadable);
    return false;
  }
  if (!packed || !SwapResourceByType(kSwapFromHost, kMethodFileType, int32_t(image.size()), image.data())) return false;
  bytes->assign(image.begin(), image.end());
  return true;
}

bool ME_EditorView::ImportPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  if (in) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // A file over 64 MB, or one whose size cannot be told, is refused by setting failbit; the test
    // below then treats it like a file that did not open.
    if (size >= 0 && size <= kLargestImport) bytes.assign(std::istreambuf_iterator<char>(in), {});
    else in.setstate(std::ios::failbit);
  }
  std::u16string methodText;
  const bool methodFile = IsMethodFilePath(path);
  // Tokenised bytes are decoded before anything is inserted, so a refused file leaves the text as
  // it was.
  if ((!in && !in.eof()) || (methodFile && !fDocument.ReadMethodFile(bytes, &methodText))) {
    Alert(TbIndText(kRequestTexts, kFileNotRead));
    return false;
  }
  if (methodFile) {
    // Tokenised lines come in as typed at the caret, one typing step of their own.
    fDocument.EndTypingRun();
    if (!methodText.empty()) fDocument.InsertTyped(methodText);
    fDocument.EndTypingRun();
    Invalidate(kRedrawLater);
    return true;
  }
  // UTF-8 when it reads as such, else the Macintosh set the exported files are written in.
  std::u16string text = TbUtf8ToUtf16(bytes);
  // The round trip is the test: a lone byte 0x8E, é in Mac Roman, is not valid UTF-8 and does not
  // come back the same, whereas plain ASCII does and reads alike in both.
  if (TbUtf16ToUtf8(text) != bytes) text = TbUtf8ToUtf16(TbMacRomanToUtf8(bytes));
  fDocument.Paste(text, kUndoImport);
  Invalidate(kRedrawLater);
  return true;
}

void ME_EditorView::ImportFile() {
  if (!fDocument.IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  FileDialogRequest request;
  request.filters.push_back({TbIndText(kRequestTexts, kTextFilesName), "TXT", TbFourCC("TEXT"), false});
  request.filters.push_back(MethodFilesFilter());
  request.filters.push_back({std::string(), std::string(), 0, true});
  FileDialogAnswer answer;
  if (VSystem::SelectFileToOpen(request, &answer) != 0 || answer.path.empty()) return;
  ImportPath(answer.path);
}

bool ME_Document::ExportToPath(const std::string& path, bool methodFile) {
  std::string bytes;
  if (!methodFile) bytes = ExportText();
  else if (!ExportMethodFile(&bytes)) return false;
  // A tokenised export that failed has returned by now, before the target file is touched.
  if (HostReplaceFile(path, bytes)) return true;
  Alert(TbIndText(kRequestTexts, kFileNotWritten));
  return false;
}

void ME_Document::ExportToFile() {
  if (fText.empty()) return;
  FileDialogRequest request;
  request.filters.push_back({TbIndText(kRequestTexts, kTextFilesName), "TXT", TbFourCC("TEXT"), false});
  request.filters.push_back(MethodFilesFilter());
  if (!fContext) request.proposedName = fName + ".txt";
  FileDialogAnswer answer;
  if (VSystem::SelectFileToSave(request, &answer) != 0 || answer.path.empty()) return;
  // Either sign is enough for the tokenised form: the method filter chosen, or a name with the
  // .CQ9 ending under the text filter.
  ExportToPath(answer.path, answer.chosenFilter == 2 || IsMethodFilePath(answer.path));
}

// ---- a selection dragged ----

void ME_Document::DropText(int32_t dropOffset, bool copy) {
  if (!IsEditable()) return;
  const ME_Selection sel = fSelection;
  if (sel.end <= sel.start || dropOffset < 0 || dropOffset > int32_t(fText.size())) return;
  // Moving a selection into itself or to either of its edges is no move; a copy there is allowed.
  if (!copy && dropOffset >= sel.start && dropOffset <= sel.end) return;
  const std::u16string moved = ME_PlainText(GetSelectedText());
  EndTypingRun();
  fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), copy ? kUndoPaste : kUndoDragMove);
  int32_t at = dropOffset;
  if (!copy) {
    DeleteSelection(false, kUndoDragMove);
    // The deletion shifts what lies behind it: moving 2..5 to offset 9 lands at 6, while a drop
    // before the selection keeps its offset.
    if (at > sel.end) at -= sel.end - sel.start;
  }
  EndTypingRun();
  SetSelection(at, at);
  // Made and pushed while the line at the drop is still without the new text.
  fUndo.Push(std::make_unique<ME_UndoTyping>(*this, LineOfOffset(at, false)));
  int32_t caret = at;
  InsertText(at, moved, &caret);
  SetSelection(caret, caret);
  fDirty = true;
  Reindent();
  Relayout(true, true);
  RevealSelection();
  CheckLineCount();
}

// ---- text dropped from outside ----

intptr_t ME_EditorView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kMsgToggleSidePanels) {
    ME_DocumentOwner* window = fDocument.Editor();
    // The view is narrower with the lists open: the caret stays in sight.
    if (window && window->ToggleSidePanels()) ShowSelection(1);
    return 1;
  }
  if (code != kMsgDropText || !parameter) return VScrolledView::SendMessage(sender, code, parameter);
  const auto& drop = *reinterpret_cast<const FrameTextDrop*>(parameter);
  // A file's path is no method text; a document that may not change refuses the drop.
  if (drop.file || !fDocument.IsEditable() || drop.text.empty()) return 0;
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // The drop point is relative to the view; adding the scroll origin gives the place in the
  // scrolled text.
  const int32_t at = PositionFromPoint(drop.x + ox, drop.y + oy);
  fDocument.EndTypingRun();
  fDocument.SetSelection(at, at);
  fDocument.Paste(drop.text, kUndoPaste);
  RequestFocus();
  Invalidate(kRedrawLater);
  return 1;
}

// ---- the context menu ----

void ME_EditorView::RunMacro(int32_t index) {
  const ME_MacroArray* macros = TheMacros();
  if (!fDocument.IsEditable() || !macros || !macros->MacroAt(index)) {
    TbSysBeep(kBeep);
    return;
  }
  ME_Candidate candidate;
  candidate.macroIndex = index;
  const ME_Selection sel = fDocument.Selection();
  InsertCompletion(candidate, sel.start, sel.end);
}

bool ME_EditorView::DoChoice(int32_t choice) {
  // Sorts the choice by its number range, with the same bases as ME_ChoiceText. History and slots
  // are checked against their current sizes, macros against a range of 1000 and then again in
  // RunMacro. False means the number is none of these, and HandleContextClick passes it on to
  // DoCommand.
  const auto& state = TheMethodEditorState();
  if (choice >= kHistoryChoice && choice < kHistoryChoice + int32_t(state.clipboardHistory.size())) {
    fDocument.PasteHistory(choice - kHistoryChoice);
  } else if (choice >= kSlotChoice && choice < kSlotChoice + int32_t(state.clipboardSlots.size())) {
    fDocument.PasteSlot(choice - kSlotChoice);
  } else if (choice >= kMacroChoice && choice < kMacroChoice + 1000) {
    RunMacro(choice - kMacroChoice);
  } else if (choice > kCommandChoice && choice <= kCommandChoice + INT16_MAX) {
    InsertCommand(int16_t(choice - kCommandChoice));
  } else {
    return false;
  }
  ShowSelection(1);
  return true;
}

void ME_EditorView::InsertCommand(int16_t command) {
  if (!fDocument.IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  unsigned char name[256];
  CommandName(command, name);
  std::u16string text;
  // The name is a Pascal string in the Mac character set, converted byte by byte from index 1.
  for (int i = 1; i <= name[0]; ++i) text += MacToUnicode(name[i]);
  if (text.empty()) return;
  // Closing the typing run on both sides keeps the inserted name apart from what is typed before
  // and after it.
  fDocument.EndTypingRun();
  fDocument.InsertTyped(text);
  fDocument.EndTypingRun();
  fDocument.Relayout(true, true);
  fDocument.CheckLineCount();
}

bool ME_EditorView::CommandEnabled(int32_t command) const {
  const ME_Selection& sel = fDocument.Selection();
  const bool selection = sel.end > sel.start, editable = fDocument.IsEditable();
  // Commands without a case count as enabled, so a new context item that depends on the selection
  // or the text needs a case here.
  switch (command) {
    case MenuCommand(kMethodMenu, 25): return fDocument.HasProjectName();
    case MenuCommand(kEditMenu, 1): return fDocument.UndoLists().CanUndo();
    case MenuCommand(kEditMenu, 2): return fDocument.UndoLists().CanRedo();
    case MenuCommand(kEditMenu, 4): return selection && editable;
    case MenuCommand(kEditMenu, 5): return selection;
    case MenuCommand(kEditMenu, 6): return editable;
    case MenuCommand(kEditMenu, 7): return selection && editable;
    case MenuCommand(kEditMenu, 8): return !fDocument.Text().empty();
    case MenuCommand(kFileMenu, 6):
    case MenuCommand(kFileMenu, 8): return fDocument.IsDirty();
    case MenuCommand(kFileMenu, 11): return !fDocument.Text().empty();
    case MenuCommand(kMethodMenu, 8):
    case MenuCommand(kMethodMenu, 9): return TheMethodEditorState().appearance.blockDisplay;
    case MenuCommand(kMethodMenu, 14):
    case MenuCommand(kMethodMenu, 15):
    case MenuCommand(kMethodMenu, 22): return editable;
    case MenuCommand(kMethodMenu, 23): return !fDocument.Text().empty();
    case MenuCommand(kMethodMenu, 5): return CompilerErrorToGoTo(true);
    case MenuCommand(kMethodMenu, 6): return CompilerErrorToGoTo(false);
    default: return true;
  }
}

std::vector<int32_t> ME_EditorView::ContextChoices() const {
  // The table's commands come first and in its order, because HandleContextClick builds texts and
  // enabled from the same table and the popup matches all three by position.
  std::vector<int32_t> choices;
  for (const ContextItem& item : kContextItems) choices.push_back(item.command);
  std::vector<int32_t> texts = ME_TextChoices(true, fDocument.IsEditable());
  if (!texts.empty()) choices.push_back(0);
  choices.insert(choices.end(), texts.begin(), texts.end());
  return choices;
}

void ME_EditorView::HandleContextClick(const VClic& clic) {
  const std::vector<int32_t> choices = ContextChoices();
  std::vector<std::string> texts;
  std::vector<bool> enabled;
  for (const ContextItem& item : kContextItems) {
    texts.push_back(TbIndText(kContextTexts, item.text));
    enabled.push_back(CommandEnabled(item.command));
  }
  int32_t ox = 0, oy = 0, sx = 0, sy = 0;
  GetScrollOrigin(&ox, &oy);
  GetScreenPosition(&sx, &sy);
  // The bracket-flash modes end the commands: the current one checked.
  const int16_t checked = int16_t(std::size(kContextItems) - 2 + TheMethodEditorState().bracketMode);
  CommandMenus commands;
  if (fDocument.IsEditable()) BuildCommandMenus(commands);
  // The click comes in scrolled coordinates: taking off the scroll origin and adding the view's
  // screen position gives the popup's corner, top before left.
  const int32_t choice = ME_PopUpChoices(choices, texts, enabled, checked, int16_t(sy + clic.GetY() - oy),
                                         int16_t(sx + clic.GetX() - ox), &commands, TbIndText(kContextTexts, kCommandsItem));
  if (choice != 0 && !DoChoice(choice)) DoCommand(choice);
}
