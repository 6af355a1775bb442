#include "services/debugger/ADebugWindow.h"

#include "language/core/MethodLineIndent.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "design/methods/LineTexts.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/VQ9Variables.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "platform/porting/TbWindows.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/AStack.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/DebugEvaluation.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/dialogs/AControlViews.h"
#include "toolbox/dialogs/ADrawnViews.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/VHandleStreamVIT.h"
#include "toolbox/values/VStreamVIT.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kMarginWidth = 12;
constexpr int16_t kTextIndent = 27;
constexpr int16_t kNestWidth = 14;
constexpr int16_t kSidewaysStep = 10;
constexpr int16_t kSidewaysExtent = 15000;
constexpr int16_t kPaneGap = 6;
constexpr int16_t kEntryHeight = 20;
constexpr uint8_t kFunctionKey = 16;
constexpr uint8_t kKeyReturn = 13;
constexpr uint8_t kKeyEscape = 27;
constexpr int16_t kMinimumSide = 200;
constexpr int16_t kDebuggerTitleHeight = 18;
constexpr int16_t kMostSide = 10000;
// The splitters' percentages are measured from here down, 5 pixels inside the button bar.
constexpr int16_t kLayoutBaseLine = 30;

struct ButtonSpec {
  int32_t command;
  const char* title;
};
// The bar from the left; a gap parts the ways to go on from the steps. The server has no method
// editor: it shows neither edit button.
const ButtonSpec kButtons[] = {{kDebugGo, "Go"},         {kDebugAbort, "Abort"},       {kDebugAbortAndEdit, "Abort, edit"},
                               {kDebugEdit, "Edit"},     {kDebugSaveLayout, "Save"},   {kDebugStepOver, "Over"},
                               {kDebugTrace, "Into"},    {kDebugTraceNextMethod, "Next"}, {kDebugStepOut, "Out"}};
constexpr int16_t kStepsGap = 5;

// The function keys as the Command letters they stand for.
struct KeySpec {
  uint8_t keyCode;
  uint8_t letter;
};
const KeySpec kFunctionKeys[] = {{0x60, 'R'}, {0x61, 'K'}, {0x62, 'U'}, {0x64, 'T'},
                                 {0x6D, 'S'}, {0x76, 'S'}, {0x78, 'E'}};
constexpr uint8_t kKeyF3 = 0x63;
constexpr uint8_t kKeyF9 = 0x65;

struct LetterSpec {
  uint8_t letter;
  int32_t command;
};
const LetterSpec kLetters[] = {{'D', kDebugWatchSelection}, {'E', kDebugEdit}, {'K', kDebugAbort}, {'R', kDebugGo},
                               {'S', kDebugStepOver},       {'T', kDebugTrace}, {'U', kDebugStepOut}};

void DrawText(int16_t h, int16_t v, const std::string& text) {
  unsigned char p[256];
  const size_t n = std::min<size_t>(text.size(), 255);
  p[0] = uint8_t(n);
  std::memcpy(p + 1, text.data(), n);
  TbMoveTo(h, v);
  TbDrawString(p);
}


int32_t DepthOf(const AStack* stack, const MethodCall* frame) {
  const int32_t index = stack ? stack->IndexOfFrame(frame) : -1;
  return index < 0 ? 0 : index + 1;
}

constexpr TbTypeCode kLayoutType = TbFourCC("dbpr");
constexpr TbTypeCode kExpressionsType = TbFourCC("dbws");
constexpr int16_t kLayoutVersion = 1;

// The user's layout and expressions are numbered with the negated user number.
int16_t LayoutNumber() {
  const int16_t user = Installed<ApplicationServices>().currentUserId();
  return int16_t(user > 0 ? -user : -1);
}

// The window's rectangle, its three splitter percentages and the two lists' options. What a short
// stream leaves out keeps its default; the options count only when both were read.
class DebuggerLayout : public VStreamableObject {
 public:
  int32_t ReadContent(VStreamVIT& stream, int32_t) override {
    int16_t version = 0;
    int32_t err = stream.GetWord(&version);
    TbRect rect{};
    if (!err) err = stream.GetRect(&rect);
    if (err) return err;
    values.rect = rect;
    for (int16_t* split : {&values.splits.first, &values.splits.middle, &values.splits.upper}) {
      int16_t percent = 0;
      if (stream.GetWord(&percent) != 0) return 0;
      *split = std::clamp<int16_t>(percent, 0, 100);
    }
    int32_t expression = 0, category = 0;
    if (stream.GetLong(&expression) != 0 || stream.GetLong(&category) != 0) return 0;
    values.hasOptions = true;
    values.expressionOptions = uint32_t(expression);
    values.categoryOptions = uint32_t(category);
    return 0;
  }
  int32_t WriteContent(VStreamVIT& stream) const override {
    int32_t err = stream.PutWord(kLayoutVersion);
    if (!err) err = stream.PutRect(values.rect);
    for (int16_t split : {values.splits.first, values.splits.middle, values.splits.upper})
      if (!err) err = stream.PutWord(split);
    if (!err) err = stream.PutLong(int32_t(values.expressionOptions));
    if (!err) err = stream.PutLong(int32_t(values.categoryOptions));
    return err;
  }
  DebuggerLayoutValues values;
};

// The handle becomes the user's resource of the type.
void StoreHandle(TbHandle written, TbTypeCode type) {
  if (!written) return;
  if (TbHandle existing = GetPseudoResource(type, LayoutNumber(), false)) {
    RemovePseudoResource(existing);
    TbDisposeHandle(existing);
  }
  if (!AddPseudoResource(written, type, LayoutNumber())) TbDisposeHandle(written);
}

void StoreResource(const VStreamableObject& object, TbTypeCode type) {
  TbHandle written = nullptr;
  if (WriteObjectToHandle(object, &written) != 0 || !written) return;
  StoreHandle(written, type);
}

bool ReadResource(VStreamableObject& object, TbTypeCode type) {
  TbHandle stored = GetPseudoResource(type, LayoutNumber(), false);
  return stored && ReadObjectFromHandle(object, stored) == 0;
}

}  // namespace

void ACodeView::SetFrame(MethodCall* frame, int16_t nextLine) {
  fFrame = frame;
  const AStackDesc* entry = fStack ? fStack->FindFrame(frame) : nullptr;
  fLines = entry ? entry->lines : nullptr;
  fLineCount = entry ? entry->lineCount : 0;
  fNextLine = nextLine;
  fTexts.assign(size_t(fLineCount), std::string());
  fDepths.assign(size_t(fLineCount), 0);
  int16_t running = 0;
  for (int16_t l = 1; l <= fLineCount; ++l) fDepths[size_t(l - 1)] = GetMethodLineIndent(fLines, l, &running, false);
  // The lines are written as the method editor prints them.
  for (int16_t l = 1; l <= fLineCount; ++l) {
    MethodLineText text;
    if (!LineTextWithToken(nullptr, CodeLine(fLines, l), -1, &text)) continue;
    fTexts[size_t(l - 1)].assign(*text.text, size_t(text.length));
    TbDisposeHandle(text.text);
  }
  Centre();
  Invalidate();
}

std::string ACodeView::LineText(int16_t line) {
  return line >= 1 && line <= fLineCount ? fTexts[size_t(line - 1)] : std::string();
}

int16_t ACodeView::VisibleLines() const {
  const int16_t h = int16_t(fBounds.bottom - fBounds.top);
  return std::max<int16_t>(1, int16_t(h / LineHeight()));
}

void ACodeView::Centre() {
  const int16_t positions = int16_t(fLineCount + 1);
  fFirstVisible = int16_t(fNextLine - VisibleLines() / 2);
  fFirstVisible = std::min<int16_t>(fFirstVisible, int16_t(positions - VisibleLines()));
  fFirstVisible = std::max<int16_t>(fFirstVisible, 0);
}

int16_t ACodeView::MarkOf(int16_t line) const {
  if (line == fLineCount + 1) {
    const AStackDesc* entry = fStack ? fStack->FindFrame(fFrame) : nullptr;
    return entry ? entry->endMark : 0;
  }
  return LineMark(CodeLine(fLines, line));
}

void ACodeView::DrawContent() {
  TbEraseRect(&fBounds);
  // The window's buttons draw in the port's text after this.
  const KeptPortTextState kept;
  TbTextFont(0);
  TbTextSize(10);
  TbMoveTo(int16_t(fBounds.left + 24), fBounds.top);
  TbLineTo(int16_t(fBounds.left + 24), int16_t(fBounds.bottom - 1));
  for (int16_t i = 0; i < VisibleLines(); ++i) {
    const int16_t line = int16_t(fFirstVisible + 1 + i);
    if (line > fLineCount + 1) break;
    const int16_t base = int16_t(fBounds.top + (i + 1) * LineHeight() - 3);
    if (const int16_t icon = TheBreakManager().GetBreakpointIcon(MarkOf(line)); icon != 0) {
      TbRect dot{int16_t(base - 9), int16_t(fBounds.left + 2), int16_t(base - 1), int16_t(fBounds.left + 10)};
      if (icon == kPictureBreakpointDisabled) TbFrameRect(&dot);
      else TbPaintRect(&dot);
    }
    if (line == fNextLine) DrawText(int16_t(fBounds.left + kMarginWidth + 1), base, ">");
  }
  // The text scrolls sideways under the margin, which stays.
  TbRegion* saved = TbNewRgn();
  TbGetClip(saved);
  const TbRect text{fBounds.top, int16_t(fBounds.left + kTextIndent), fBounds.bottom, fBounds.right};
  TbClipRect(&text);
  for (int16_t i = 0; i < VisibleLines(); ++i) {
    const int16_t line = int16_t(fFirstVisible + 1 + i);
    if (line > fLineCount) break;
    const int16_t base = int16_t(fBounds.top + (i + 1) * LineHeight() - 3);
    DrawText(TextLeft(line), base, LineText(line));
  }
  TbSetClip(saved);
  TbDisposeRgn(saved);
}

int16_t ACodeView::TextLeft(int16_t line) const {
  const int16_t depth = line >= 1 && line <= fLineCount ? fDepths[size_t(line - 1)] : 0;
  return int16_t(fBounds.left + kTextIndent + depth * kNestWidth - fHorizontal);
}

int16_t ACodeView::LineAt(TbPoint point) const {
  if (point.v < fBounds.top || point.v >= fBounds.bottom) return 0;
  const int16_t line = int16_t((point.v - fBounds.top) / LineHeight() + fFirstVisible + 1);
  return line <= fLineCount + 1 ? line : 0;
}

TbPoint ACodeView::PointOfLine(int16_t line, bool margin) const {
  TbPoint p{};
  p.v = int16_t(fBounds.top + (line - fFirstVisible - 1) * LineHeight() + LineHeight() / 2);
  p.h = int16_t(fBounds.left + (margin ? kMarginWidth / 2 : kMarginWidth + 6));
  return p;
}

bool ACodeView::MayMoveArrow() const {
  const AStackDesc* top = fStack ? fStack->Top() : nullptr;
  return fFrame && top && top->frame == fFrame;
}

namespace {

// Characters of a name of the language: letters, digits, spaces inside names are not taken (a tip
// names what the mouse is over), the local and interprocess prefixes and a field's brackets.
bool NameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '<' || c == '>' || c == '[' ||
         c == ']' || uint8_t(c) >= 128;
}

}  // namespace

std::unique_ptr<AWatch> ACodeView::TokenWatchAt(TbPoint point, int16_t line, TbRect* rect) {
  if (line < 1 || line > fLineCount || point.h < fBounds.left + kTextIndent) return nullptr;
  const std::string text = LineText(line);
  // The window's buttons draw in the port's text after this.
  const KeptPortTextState kept;
  TbTextFont(0);
  TbTextSize(10);
  const int16_t left = TextLeft(line);
  int32_t at = -1;
  for (int16_t i = 0; i < int16_t(text.size()); ++i) {
    const int16_t from = int16_t(left + TbTextWidth(text.data(), 0, i));
    const int16_t to = int16_t(left + TbTextWidth(text.data(), 0, int16_t(i + 1)));
    if (point.h >= from && point.h < to) {
      at = i;
      break;
    }
  }
  if (at < 0 || !NameCharacter(text[size_t(at)])) return nullptr;
  size_t first = size_t(at), last = size_t(at) + 1;
  while (first > 0 && NameCharacter(text[first - 1])) --first;
  while (last < text.size() && NameCharacter(text[last])) ++last;
  // An assignment's or comparison's sign is no part of the name.
  while (first < last && (text[first] == '>' || (text[first] == '<' && (first + 1 >= last || text[first + 1] != '>'))))
    ++first;
  while (last > first && (text[last - 1] == '<' || text[last - 1] == '>')) --last;
  // A name followed by braces watches the element they give.
  int depth = 0;
  for (size_t k = last; k < text.size(); ++k) {
    if (text[k] == '{') ++depth;
    else if (text[k] == '}' && depth > 0 && --depth == 0) last = k + 1;
    else if (depth == 0) break;
  }
  if (first >= last || std::isdigit(static_cast<unsigned char>(text[first]))) return nullptr;
  // The name's tokens: the object its first token names, or its element when braces follow.
  TbHandle code = TokeniseDebugText(text.substr(first, last - first), fFrame);
  int16_t covered = 0;
  std::unique_ptr<AWatch> item = code ? WatchItemAtTokenPosition(code, 1, &covered) : nullptr;
  DisposeMemHandleRef(&code);
  if (!item) return nullptr;
  if (rect) {
    const int16_t top = int16_t(fBounds.top + (line - fFirstVisible - 1) * LineHeight());
    *rect = TbRect{top, int16_t(left + TbTextWidth(text.data(), 0, int16_t(first))), int16_t(top + LineHeight()),
                   int16_t(left + TbTextWidth(text.data(), 0, int16_t(last)))};
  }
  return item;
}

std::string ACodeView::TipTextAt(TbPoint point, TbRect* area) {
  std::unique_ptr<AWatch> item = TokenWatchAt(point, LineAt(point), area);
  std::string value;
  // A tip only reads: an expression that would assign, call or change something is not evaluated.
  const auto* expression = dynamic_cast<const AWatchExpression*>(item.get());
  if (!item || (expression && !expression->IsSafe()) || !item->GetValueText(fStack, fFrame, &value)) return {};
  return (item->GetName().substr(0, 255) + " = " + value.substr(0, 63)).substr(0, 255);
}

void ACodeView::HandleHover(TbPoint point) {
  if (!HelpTipsEnabled() || !MouseRestedForTip()) return;
  TbRect area{};
  const std::string tip = TipTextAt(point, &area);
  if (tip.empty()) return;
  unsigned char text[256];
  text[0] = uint8_t(tip.size());
  std::memcpy(text + 1, tip.data(), tip.size());
  ShowHelpTip(text, area, area.left, area.bottom);
}

void ACodeView::AdjustCursor(TbPoint point, uint16_t) {
  TbSetCursor(TbArrowCursor());
  if (point.h >= fBounds.left + kTextIndent) HandleHover(point);
}

void ACodeView::TrackMouse(TbPoint point) { HandleDrag(point); }

// The arrow dragged to another line: the method goes on from that line when it is released.
void ACodeView::HandleDrag(TbPoint point) {
  if (!fMovingArrow) return;
  if (const int16_t line = LineAt(point); line >= 1 && line <= fLineCount + 1 && line != fNextLine) {
    fNextLine = line;
    Invalidate();
  }
}

void ACodeView::Click(TbPoint point, uint16_t modifiers, bool mouseUp) {
  if (mouseUp) {
    if (fMovingArrow && fFrame) fFrame->lineNumber = fNextLine;
    fMovingArrow = false;
    return;
  }
  const int16_t line = LineAt(point);
  if (line == 0) return;
  if (point.h >= fBounds.left + kMarginWidth && point.h < fBounds.left + kTextIndent && line == fNextLine &&
      MayMoveArrow()) {
    fMovingArrow = true;
    fWindow->SetTracking(true);
    return;
  }
  if (point.h < fBounds.left + kMarginWidth) {
    HandleMarginClick(line, modifiers);
    return;
  }
  // A click on a line's text selects it for the expression list (Command-D).
  fSelection = LineText(line);
}

// Persistent unless Option and Shift are held; a temporary breakpoint lives in the running code only.
// Option alone opens the breakpoint's properties: at once for a new one, which a cancel takes back.
void ACodeView::HandleMarginClick(int16_t line, uint16_t modifiers) {
  AStackDesc* entry = fStack ? fStack->FindFrame(fFrame) : nullptr;
  if (!entry || !entry->code || line < 1 || line > fLineCount + 1) return;
  ABreakManager& manager = TheBreakManager();
  manager.RemoveListener(fWindow);
  const int16_t mark = MarkOf(line);
  const bool option = (modifiers & kTbOptionKey) != 0, shift = (modifiers & kTbShiftKey) != 0;
  int16_t result = 0;
  if (mark <= 0) {
    result = int16_t(manager.AddBreakpoint(*entry->code, line, !(option && shift)));
    if (result > 0 && option && !shift && !manager.EditBreakpoint(result, true)) {
      manager.RemoveBreakpoint(result);
      result = 0;
    }
  } else if (option && !shift) {
    manager.EditBreakpoint(mark, false);
    result = manager.FindBreakpoint(mark) ? mark : 0;
  } else {
    manager.RemoveBreakpointsAt(*entry->code, line);
  }
  if (line == fLineCount + 1) {
    entry->endMark = result;
  } else if (TbHandle h = CodeLine(fLines, line)) {
    SetLineMark(h, result);
    if (result > 0) NoteMethodCodeMarked(fLines);
  }
  manager.AddListener(fWindow);
  Invalidate();
}

bool ACodeView::KeyDown(uint8_t character, uint16_t) { return HandleKeyDown(character); }

bool ACodeView::DoCommand(int32_t command, intptr_t value, intptr_t data) {
  if (command != kEditCommandCopy) return AView::DoCommand(command, value, data);
  if (fSelection.empty()) return false;
  if (TbZeroScrap() != 0) return false;
  return TbPutScrap(int32_t(fSelection.size()), TbFourCC("TEXT"), fSelection.data()) == 0;
}

// The wheel scrolls a line per notch, sideways with Shift.
void ACodeView::Wheel(int32_t amount, uint16_t modifiers) {
  const bool sideways = (modifiers & kTbShiftKey) != 0;
  for (int32_t i = 0; i < std::min<int32_t>(std::abs(amount), 100); ++i)
    HandleScroll(amount < 0 ? kScrollLineUp : kScrollLineDown, 0, sideways);
}

// Vertically by whole lines, within the method's lines and the one after them; sideways by 10
// pixels or a width of the text, within the lines' extent.
int16_t ACodeView::HandleScroll(int16_t part, int32_t value, bool horizontal) {
  if (horizontal) {
    const int32_t page = std::max<int32_t>(10, fBounds.right - fBounds.left - kTextIndent);
    int32_t at = fHorizontal;
    switch (part) {
      case kScrollLineUp: at -= kSidewaysStep; break;
      case kScrollLineDown: at += kSidewaysStep; break;
      case kScrollPageUp: at -= page; break;
      case kScrollPageDown: at += page; break;
      case kScrollThumb: at = value; break;
      default: return fHorizontal;
    }
    at = std::clamp<int32_t>(at, 0, kSidewaysExtent);
    if (at != fHorizontal) {
      fHorizontal = int16_t(at);
      Invalidate();
    }
    return fHorizontal;
  }
  const int16_t most = std::max<int16_t>(0, int16_t(fLineCount + 1 - VisibleLines()));
  int32_t first = fFirstVisible;
  switch (part) {
    case kScrollLineUp: first -= 1; break;
    case kScrollLineDown: first += 1; break;
    case kScrollPageUp: first -= VisibleLines(); break;
    case kScrollPageDown: first += VisibleLines(); break;
    case kScrollThumb: first = value; break;
    default: return fFirstVisible;
  }
  first = std::clamp<int32_t>(first, 0, most);
  if (first != fFirstVisible) {
    fFirstVisible = int16_t(first);
    Invalidate();
  }
  return fFirstVisible;
}

bool ACodeView::HandleKeyDown(uint8_t character) {
  const int16_t most = std::max<int16_t>(0, int16_t(fLineCount + 1 - VisibleLines()));
  switch (character) {
    case kKeyHome: fFirstVisible = 0; break;
    case kKeyEnd: fFirstVisible = most; break;
    case kKeyPageUp: fFirstVisible = std::max<int16_t>(0, int16_t(fFirstVisible - VisibleLines())); break;
    case kKeyPageDown: fFirstVisible = std::min<int16_t>(most, int16_t(fFirstVisible + VisibleLines())); break;
    default: return false;
  }
  Invalidate();
  return true;
}

ADebugWindow::ADebugWindow(AStack* stack) : fStack(stack) { TheBreakManager().AddListener(this); }

ADebugWindow::~ADebugWindow() { TheBreakManager().RemoveListener(this); }

void ADebugWindow::GetDefaultBounds(TbRect* out, int16_t* width, int16_t* height) {
  *out = CurrentDebuggerState().lastWindowRect;
  *width = 560;
  *height = 480;
}

void ADebugWindow::CreateViews(const DebuggerSplits& splits) {
  const TbRect none{0, 0, 10, 10};
  const unsigned char empty[1] = {0};
  for (const ButtonSpec& b : kButtons) {
    if ((b.command == kDebugEdit || b.command == kDebugAbortAndEdit) && ProgramIsServer()) continue;
    unsigned char title[32];
    ToPString(b.title, title);
    const int16_t item = AddPushButton(this, none, true, title, nullptr);
    if (AView* view = GetItem(item)) view->SetCommand(b.command);
    fButtons.push_back({b.command, item});
  }
  fMethodItem = AddStaticText(this, none, true, empty, nullptr);
  fReasonItem = AddStaticText(this, none, true, empty, nullptr);
  fCategories = new AWatchTreeView(fStack, true);
  fCategories->Init(this, none, true, empty, nullptr, -1);
  fCalls = new AStackView(fStack);
  fCalls->Init(this, none, true, empty, nullptr, -1);
  fWatches = new AWatchTreeView(fStack, true, true);
  fWatches->Init(this, none, true, empty, nullptr, -1);
  fWatches->ClearRows();  // the categories are the other pane's
  fEntry = new ATextEditView;
  fEntry->Init(this, none, true, empty, nullptr, -1);
  fParameterEntry = new ATextEditView;
  fParameterEntry->Init(this, none, true, empty, nullptr, -1);
  fParameterEntry->SetVisible(false);
  fCode = new ACodeView(fStack);
  fCode->Init(this, none, true, empty, nullptr, -1);
  // Each splitter at its percentage: the first, then the middle, then the upper, which lies above the first.
  const TbRect content = fWindow ? fWindow->port.portRect : TbRect{};
  const int16_t base = int16_t(content.top + kLayoutBaseLine);
  const int16_t first = int16_t(base + (content.bottom - base) * splits.first / 100);
  const int16_t middle = int16_t(content.left + (content.right - content.left) * splits.middle / 100);
  const int16_t upper = int16_t(base + (first - base) * splits.upper / 100);
  fFirstSplit = new ASliderView;
  fFirstSplit->Init(this, TbRect{first, content.left, int16_t(first + kSliderThickness), content.right}, true, empty,
                    nullptr, -1);
  fMiddleSplit = new ASliderView;
  fMiddleSplit->Init(this, TbRect{int16_t(content.top + kButtonBarHeight), middle, first,
                                  int16_t(middle + kSliderThickness)}, true, empty, nullptr, -1);
  fUpperSplit = new ASliderView;
  fUpperSplit->Init(this, TbRect{upper, int16_t(middle + kSliderThickness), int16_t(upper + kSliderThickness),
                                 content.right}, true, empty, nullptr, -1);
  Layout();
}

// The bar across the top; below it, down to the first splitter, the category tree on the left of
// the middle splitter and on its right the call chain above the upper splitter and the expression
// list (with its entry field) below it; the code below the first splitter. Each splitter is held in
// its range, which is also where it may be dragged.
void ADebugWindow::Layout() {
  if (!fWindow || !fCode || !fFirstSplit) return;
  const TbRect content = fWindow->port.portRect;
  int16_t left = int16_t(content.left + kPaneGap);
  {
    const KeptPortTextState kept;
    TbTextFont(0);
    TbTextSize(12);
    for (const auto& [command, item] : fButtons) {
      if (command == kDebugStepOver) left = int16_t(left + kStepsGap);
      int16_t width = 44;
      for (const ButtonSpec& b : kButtons)
        if (b.command == command)
          width = std::max<int16_t>(width, int16_t(TbTextWidth(b.title, 0, int16_t(std::strlen(b.title))) + 12));
      SetItemRect(item, TbRect{int16_t(content.top + 7), left, int16_t(content.top + 28), int16_t(left + width)}, false);
      left = int16_t(left + width + 4);
    }
  }
  const int16_t barBottom = int16_t(content.top + kButtonBarHeight);
  SetItemRect(fMethodItem, TbRect{int16_t(content.top + 2), left, int16_t(content.top + 17), int16_t(content.right - 4)}, false);
  SetItemRect(fReasonItem, TbRect{int16_t(content.top + 18), left, int16_t(content.top + 33), int16_t(content.right - 4)}, false);
  const int16_t t = kSliderThickness;
  const auto hold = [](int16_t at, int16_t low, int16_t high) { return std::max(low, std::min(at, high)); };
  const int16_t first = hold(fFirstSplit->GetBounds().top, int16_t(barBottom + 20), int16_t(content.bottom - 20 - t));
  const int16_t middle = hold(fMiddleSplit->GetBounds().left, int16_t(content.left + 10), int16_t(content.right - 10 - t));
  const int16_t upper = hold(fUpperSplit->GetBounds().top, int16_t(barBottom + 5), int16_t(first - 5 - t));
  fFirstSplit->SetBounds(TbRect{first, content.left, int16_t(first + t), content.right}, false);
  fFirstSplit->SetLimits(TbRect{int16_t(barBottom + 20 - t), content.left, int16_t(content.bottom - 20 + t), content.right});
  fMiddleSplit->SetBounds(TbRect{barBottom, middle, first, int16_t(middle + t)}, false);
  fMiddleSplit->SetLimits(TbRect{barBottom, int16_t(content.left + 10 - t), first, int16_t(content.right - 10 + t)});
  fUpperSplit->SetBounds(TbRect{upper, int16_t(middle + t), int16_t(upper + t), content.right}, false);
  fUpperSplit->SetLimits(TbRect{int16_t(barBottom + 5 - t), int16_t(middle + t), int16_t(first - 5 + t), content.right});
  const int16_t right = int16_t(middle + t + kPaneGap);
  fCategories->SetBounds(TbRect{int16_t(barBottom + kPaneGap), int16_t(content.left + kPaneGap),
                                int16_t(first - kPaneGap), int16_t(middle - kPaneGap)}, false);
  fCalls->SetBounds(TbRect{int16_t(barBottom + kPaneGap), right, int16_t(upper - kPaneGap),
                           int16_t(content.right - kPaneGap)}, false);
  const int16_t entryTop = std::max<int16_t>(int16_t(upper + t + kPaneGap), int16_t(first - kPaneGap - kEntryHeight));
  fWatches->SetBounds(TbRect{int16_t(upper + t + kPaneGap), right, std::max<int16_t>(int16_t(upper + t + kPaneGap), int16_t(entryTop - 2)),
                             int16_t(content.right - kPaneGap)}, false);
  fEntry->SetBounds(TbRect{entryTop, right, int16_t(first - kPaneGap), int16_t(content.right - kPaneGap)}, false);
  fCode->SetBounds(TbRect{int16_t(first + t + kPaneGap), int16_t(content.left + kPaneGap),
                          int16_t(content.bottom - kPaneGap), int16_t(content.right - kPaneGap)}, false);
}

// Measured from the splitters as they stand, as the layout stores them.
DebuggerSplits ADebugWindow::MeasureSplits() const {
  DebuggerSplits splits;
  if (!fWindow || !fFirstSplit) return splits;
  const TbRect content = fWindow->port.portRect;
  const int32_t base = content.top + kLayoutBaseLine;
  const int32_t first = fFirstSplit->GetBounds().top;
  const auto percent = [](int32_t part, int32_t whole) {
    return int16_t(whole > 0 ? std::clamp<int32_t>(part * 100 / whole, 0, 100) : 50);
  };
  splits.first = percent(first - base, content.bottom - base);
  splits.middle = percent(fMiddleSplit->GetBounds().left - content.left, content.right - content.left);
  splits.upper = percent(fUpperSplit->GetBounds().top - base, first - base);
  return splits;
}

DebuggerLayoutValues ADebugWindow::CurrentLayout() const {
  DebuggerLayoutValues values;
  values.rect = ScreenRect();
  values.splits = MeasureSplits();
  values.hasOptions = fWatches && fCategories;
  values.expressionOptions = fWatches ? fWatches->Options() : 0;
  values.categoryOptions = fCategories ? fCategories->Options() : 0;
  return values;
}

TbRect ADebugWindow::ScreenRect() const {
  if (!fWindow) return CurrentDebuggerState().lastWindowRect;
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  const TbRect content = fWindow->port.portRect;
  TbPoint topLeft{.v = content.top, .h = content.left};
  TbLocalToGlobal(&topLeft);
  TbSetPort(saved);
  return TbRect{topLeft.v, topLeft.h, int16_t(topLeft.v + content.bottom - content.top),
                int16_t(topLeft.h + content.right - content.left)};
}

TbPoint ADebugWindow::ButtonPoint(int32_t command) const {
  for (const auto& [c, item] : fButtons) {
    if (c != command) continue;
    const TbRect r = GetItemRect(item);
    return TbPoint{.v = int16_t((r.top + r.bottom) / 2), .h = int16_t((r.left + r.right) / 2)};
  }
  return TbPoint{};
}

void ADebugWindow::ShowFrame(MethodCall* frame, int16_t line) {
  if (!frame || !fStack) return;
  AStackDesc* entry = fStack->FindFrame(frame);
  if (!entry) return;
  const bool changed = fShownFrame != frame || fShownCall != entry->callNumber;
  fShownFrame = frame;
  fShownCall = entry->callNumber;
  SetDismissCode(0);
  CurrentDebuggerState().traceNextMethod = false;
  fCode->SetFrame(frame, line);
  fWatches->SetContext(frame, line);
  fWatches->UpdateRows();
  fCategories->SetContext(frame, line);
  fCategories->UpdateRows();
  fCalls->RefillIfChanged();
  if (changed) {
    unsigned char name[256] = {0};
    if (entry->code) entry->code->GetName(name, 255, true);
    fMethodName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    unsigned char p[256];
    ToPString(fMethodName, p);
    SetItemText(fMethodItem, p);
  }
  fReason = fStack->GetStopReason();
  unsigned char p[256];
  ToPString(fReason, p);
  SetItemText(fReasonItem, p);
}

bool ADebugWindow::ReceiveMessage(VObject*, int32_t code, intptr_t item, intptr_t) {
  // A row of the categories double-clicked: watched in the expression list.
  if (code == kMsgWatchItem && item) {
    fWatches->AddItem(*reinterpret_cast<const AWatch*>(item));
    return true;
  }
  if (code != kMsgBreakpointsChanged) return false;
  if (fCode) fCode->Invalidate();
  return true;
}

// Stepping keeps the trace on and lets the lines of deeper calls pass (ShowDebugger skips them), so
// that a breakpoint in a called method still stops it.
void ADebugWindow::StepOver() {
  const int32_t depth = DepthOf(fStack, fStack->Top() ? fStack->Top()->frame : nullptr);
  if (depth > 0) fStack->StopDepth() = depth;
}

// The method editor opens the shown method at the line that runs next; the window stays. The server
// has no method editor.
void ADebugWindow::Edit() {
  AStackDesc* entry = fShownFrame ? fStack->FindFrame(fShownFrame) : nullptr;
  if (ProgramIsServer() || !entry || !entry->code || entry->code->GetKind() != kCodeProjectMethod) return;
  if (!entry->code->Resolve()) return;
  Installed<MethodEditorServices>().openMethodAtLine(entry->code->GetCodeNumber(), fCode->NextLine(), nullptr, false);
}

void ADebugWindow::StepOut() {
  const int32_t depth = DepthOf(fStack, fStack->Top() ? fStack->Top()->frame : nullptr);
  if (depth >= 2) fStack->StopDepth() = depth - 1;
  else SetInterruptFlag(CurrentLanguageTask(), InterruptFlag::kTraceMode, 0);
}

bool ADebugWindow::DoCommand(int32_t command, intptr_t argument, intptr_t object) {
  LanguageTask* task = CurrentLanguageTask();
  switch (command) {
    case kDebugAbort:
      fStack->ClearStopReason();
      SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
      PendingRuntimeError() = kErrorAbortAsked;
      Continue();
      return true;
    case kDebugEdit:
      Edit();
      return true;
    case kDebugAbortAndEdit:
      if (ProgramIsServer()) return true;
      fStack->ClearStopReason();
      SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
      Edit();
      PendingRuntimeError() = kErrorAbortAsked;
      Continue();
      return true;
    case kDebugTrace:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      Continue();
      return true;
    case kDebugTraceNextMethod:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      CurrentDebuggerState().traceNextMethod = true;
      Continue();
      return true;
    case kDebugStepOut:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      StepOut();
      Continue();
      return true;
    case kDebugStepOver:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      StepOver();
      Continue();
      return true;
    case kDebugGo:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      if (VSystem::IsShiftKeyDown()) fStack->IgnoreTrace() = true;
      SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
      Continue();
      return true;
    case kDebugShowLevel: {
      auto* frame = reinterpret_cast<MethodCall*>(object);
      ShowFrame(frame, frame ? frame->lineNumber : 0);
      return true;
    }
    case kDebugAddWatch:
      if (object) fWatches->AddItem(*reinterpret_cast<const AWatch*>(object));
      return true;
    case kDebugAddWatchText:
      if (object) fWatches->AddItemFromText(*reinterpret_cast<const std::string*>(object));
      return true;
    case kDebugRefreshWatches:
      fWatches->UpdateRows();
      fCategories->UpdateRows();
      return true;
    case kDebugWatchSelection:
      if (!fCode->SelectedText().empty()) {
        // The selection's tokens: a name becomes its object's row, anything else an expression.
        std::unique_ptr<AWatch> item = WatchItemFromTokens(TokeniseDebugText(fCode->SelectedText(), fCode->Frame()));
        if (item) fWatches->AddItem(*item);
      }
      return true;
    case kDebugEditParameter:
      EditParameter(int32_t(argument));
      return true;
    case kDebugSaveLayout: {
      DebuggerLayout layout;
      layout.values = CurrentLayout();
      StoreResource(layout, kLayoutType);
      StoreHandle(fWatches->WriteItems(false), kExpressionsType);
      return true;
    }
    default:
      return false;
  }
}

bool ADebugWindow::KeyDown(const TbEventRecord& event) {
  uint8_t character = uint8_t(event.message & 0xFF);
  const uint8_t keyCode = uint8_t((event.message >> 8) & 0xFF);
  bool command = (event.modifiers & kTbCmdKey) != 0;
  if (character == kFunctionKey) {
    if (keyCode == kKeyF3) return DoCommand(kDebugSaveLayout, 0, 0);
    if (keyCode == kKeyF9) return DoCommand(kDebugRefreshWatches, 0, 0);
    for (const KeySpec& k : kFunctionKeys)
      if (k.keyCode == keyCode) {
        character = k.letter;
        command = true;
      }
  }
  // Return in the parameter's field stores what was typed; Escape leaves the value as it was.
  if (!command && fParameterRow >= 0 && GetFocusedItem() == fParameterEntry &&
      (character == kKeyReturn || character == kKeyEscape)) {
    EndParameterEdit(character == kKeyReturn);
    return true;
  }
  // Return in the entry field adds its text to the expression list.
  if (!command && character == kKeyReturn && GetFocusedItem() == fEntry) {
    const std::string text = fEntry->GetText();
    if (fWatches->AddItemFromText(text) != -1) {
      const unsigned char empty[1] = {0};
      fEntry->SetText(empty);
    }
    return true;
  }
  if (command) {
    const uint8_t upper = uint8_t(character >= 'a' && character <= 'z' ? character - 32 : character);
    for (const LetterSpec& l : kLetters)
      if (l.letter == upper) return DoCommand(l.command, 0, 0);
    // The editing letters act on the view that has the keyboard.
    switch (upper) {
      case 'A': return SelectAllFocused();
      case 'C': return CopyFocused();
      case 'V': return PasteFocused();
      case 'X': return CutFocused();
      default: break;
    }
  }
  return AWindowDesc::KeyDown(event);
}

void ADebugWindow::EditParameter(int32_t row) {
  if (!fCalls->MayRetype(row)) return;
  std::string value;
  for (const AStackView::Row& r : fCalls->Rows())
    if (r.item == row) value = r.value;
  fParameterRow = row;
  fParameterEntry->SetBounds(fCalls->ValueRect(row), false);
  fParameterEntry->SetText(reinterpret_cast<const unsigned char*>(value.substr(0, 255).c_str()));
  fParameterEntry->SetVisible(true);
  SetFocus(fParameterEntry);
  fParameterEntry->Invalidate();
}

void ADebugWindow::EndParameterEdit(bool store) {
  const int32_t row = std::exchange(fParameterRow, -1);
  if (store) fCalls->StoreValue(row, fParameterEntry->GetText());
  fParameterEntry->SetVisible(false);
  SetFocus(fCalls);
  fCalls->Fill();
  fWatches->UpdateRows();
  fCategories->UpdateRows();
}

ADebugWindow* ShownDebugWindow(int16_t processNumber) {
  auto& processes = CurrentDebuggerState().processes;
  auto it = processes.find(processNumber);
  return it == processes.end() ? nullptr : it->second.shown;
}

int32_t DebugStops(int16_t processNumber) {
  auto& processes = CurrentDebuggerState().processes;
  auto it = processes.find(processNumber);
  return it == processes.end() ? 0 : it->second.stops;
}

// The title names the process, or the database method that stopped (it runs in a process of the
// program's own).
std::string DebuggerTitle(AStack* stack, MethodCall* frame) {
  unsigned char text[256] = {0};
  GetIndexedString(text, kDebuggerTitleList, 1);
  std::string title(reinterpret_cast<const char*>(text + 1), text[0]);
  const AStackDesc* entry = stack ? stack->FindFrame(frame) : nullptr;
  if (entry && entry->code && entry->code->GetKind() == kCodeDatabaseMethod) {
    unsigned char name[256] = {0};
    entry->code->GetName(name, 255, true);
    return title + std::string(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  const TaskUserBasic* record = GetProcessRecord(CurrentProcessNumber());
  return title + (record ? std::string(reinterpret_cast<const char*>(record->fName + 1), record->fName[0]) : std::string());
}

void ShowDebugger(int16_t line, bool withoutMarks, bool atEnd, MethodCall* frame) {
  AStack* stack = CurrentStack();
  LanguageTask* task = CurrentLanguageTask();
  if (withoutMarks || !stack || !frame || !stack->FindFrame(frame)) return;
  if (stack->StopDepth() > 0 && DepthOf(stack, frame) > stack->StopDepth()) return;
  stack->StopDepth() = 0;
  (void)atEnd;
  unsigned char title[256] = {0};
  ToPString(DebuggerTitle(stack, frame), title);
  DebuggerState& state = CurrentDebuggerState();
  ProcessDebugState& own = state.processes[CurrentProcessNumber()];
  // A process opens as its last window was left; its first stop takes the user's saved layout and
  // expressions, unless Shift is held.
  DebuggerLayout layout;
  layout.values.rect = state.lastWindowRect;
  const bool firstStop = !VSystem::IsShiftKeyDown() && own.stops == 0;
  if (own.laidOut) layout.values = own.layout;
  else if (firstStop && !ReadResource(layout, kLayoutType)) layout.values.rect = state.lastWindowRect;
  state.lastWindowRect = layout.values.rect;
  TbRect bounds = state.lastWindowRect;
  bounds.bottom = int16_t(bounds.top + std::clamp<int32_t>(bounds.bottom - bounds.top, kMinimumSide, kMostSide));
  bounds.right = int16_t(bounds.left + std::clamp<int32_t>(bounds.right - bounds.left, kMinimumSide, kMostSide));
  // Its title bar shows below the design toolbar, however the place was kept.
  KeepTitleBelowToolbar(&bounds, kDebuggerTitleHeight);
  TbPort* savedPort = TbGetPort();
  TbWindowPtr window = NewProcessWindow(bounds, true, title, true, 0, kTbInFrontOfAll, true, 0);
  if (!window) return;
  // A stop brings its process's windows forward and its window active, whatever the user was in.
  BringProcessToFront(CurrentProcessNumber());
  TbSelectWindow(window);
  auto* desc = new ADebugWindow(stack);
  desc->Open(window);
  TbSetPort(&window->port);
  desc->CreateViews(layout.values.splits);
  ProcessDebugState& process = state.processes[CurrentProcessNumber()];
  AWatchTreeView* expressions = desc->GetWatchView();
  // A layout stored before the lists' options were kept holds no expression list's option word.
  if (layout.values.hasOptions && (layout.values.expressionOptions & kWatchExpressionMode)) {
    expressions->SetOptions(layout.values.expressionOptions);
    desc->GetCategoryView()->SetOptions(layout.values.categoryOptions);
  }
  // Each row added comes first: the kept rows go in from the last, so that they keep their order.
  for (auto it = process.watches.rbegin(); it != process.watches.rend(); ++it) expressions->AddItem(**it);
  if (process.watches.empty() && firstStop)
    if (TbHandle saved = GetPseudoResource(kExpressionsType, LayoutNumber(), false)) expressions->ReadItems(saved);
  desc->ShowFrame(frame, line);
  process.shown = desc;
  ++process.stops;
  task->debuggerRunning = 1;
  RunWindowModal(desc);
  task->debuggerRunning = 0;
  task->lastDebuggerTick = TbTickCount();
  process.shown = nullptr;
  process.watches.clear();
  for (int32_t row : expressions->ChildRows(-1))
    if (const AWatch* item = expressions->ItemOfRow(row)) process.watches.emplace_back(item->Clone());
  // The next stop opens where this one was left.
  if (TbIsWindow(window)) {
    process.layout = desc->CurrentLayout();
    process.laidOut = true;
    state.lastWindowRect = process.layout.rect;
  }
  delete desc;
  if (TbIsWindow(window)) TbDisposeWindow(window);
  TbSetPort(savedPort);
}
