// The host's control procedure on the real text services: what it answers itself and what it
// hands on, driven through the edit that every text-edit frame stands on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostText.h"
#include "toolbox/text/CTxtWinHost.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/RichEditHostMetrics.h"

namespace {

// Style bits are combined with | for the edit's second constructor argument. kEnabled alone gives
// the one-line edit that several tests set against one made with kMultiLine.
constexpr uint32_t kEnabled = 1u << 18, kMultiLine = 1u << 1, kWordWrap = 1u << 19;
const RECT kPlace{0, 0, 200, 60};

// WM_MOUSEWHEEL carries its signed delta in the high 16 bits of wParam. The cast through uint16_t
// stops a negative delta from sign-extending: -240 becomes 0xFF10 and then 0xFF100000, with the
// low half left zero.
TxParam Wheel(int16_t delta) { return TxParam(uint32_t(uint16_t(delta)) << 16); }

std::u16string FaceOf(const CHARFORMAT2W& format) { return std::u16string(format.szFaceName); }

// The system font's cell as the display measures it.
TEXTMETRICA SystemFontCell() {
  // The stock font is only borrowed by the screen's device context, so the previous object is
  // selected back before the context is released.
  TEXTMETRICA cell{};
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextMetricsA(dc, &cell);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return cell;
}

// Every line, the last included, ends in a carriage return, so Lines(30) is 150 characters.
std::u16string Lines(int count) {
  std::u16string text;
  for (int n = 0; n < count; ++n) text += u"line\r";
  return text;
}

// The limit is set to 5 and then eight characters arrive by WM_SETTEXT, which lifts the limit to 8
// instead of cutting the text. This holds for the message only: SetUniText is cut at the limit, as
// the next test shows.
TEST(CTxtWinHostTest, SetTextLongerThanTheLimitRaisesTheLimitAndKeepsTheText) {
  NativeTextEdit edit(kPlace, kEnabled, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  CTxtWinHost* host = edit.Host();
  host->ControlMessage(EM_EXLIMITTEXT, 0, 5);
  EXPECT_EQ(host->ControlMessage(WM_SETTEXT, 0, TxParam(u"abcdefgh")), 1);
  EXPECT_EQ(host->TxGetMaxLength(), 8);
  EXPECT_EQ(edit.GetTextLength(3), 8);
  EXPECT_EQ(host->ControlMessage(WM_SETTEXT, 0, TxParam(u"ab")), 1);
  EXPECT_EQ(host->TxGetMaxLength(), 8) << "a shorter text never lowers the limit";
}

TEST(CTxtWinHostTest, LimitsOfZeroMean65536) {
  struct Case { uint32_t message; TxParam wParam, lParam; int32_t expected; };
  // EM_LIMITTEXT takes its limit from wParam and EM_EXLIMITTEXT from lParam, which is why the row
  // with 99 and 40 expects 40. A negative limit counts as zero, so -3 also gives 65536.
  const Case kCases[] = {{EM_LIMITTEXT, 0, 0, 65536}, {EM_LIMITTEXT, 12, 0, 12}, {EM_EXLIMITTEXT, 0, 0, 65536},
                         {EM_EXLIMITTEXT, 99, 40, 40}, {EM_EXLIMITTEXT, 0, -3, 65536}};
  NativeTextEdit edit(kPlace, kEnabled, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  for (const Case& c : kCases) {
    EXPECT_EQ(edit.Host()->ControlMessage(c.message, c.wParam, c.lParam), 0);
    EXPECT_EQ(edit.Host()->TxGetMaxLength(), c.expected) << "message " << c.message << " with " << c.lParam;
  }
  // The loop leaves the limit at 65536, so it is lowered to 3 first. Setting six letters through
  // SetUniText then keeps only three of them and does not raise the limit.
  edit.Host()->ControlMessage(EM_LIMITTEXT, 3, 0);
  edit.SetUniText(u"abcdef", false);
  EXPECT_EQ(edit.GetTextLength(3), 3) << "the services keep to the host's limit";
}

// The whole text set by the program leaves nothing to undo; a replaced selection can be undone.
TEST(CTxtWinHostTest, AWholeTextSetLeavesNothingToUndoAndAnEditCanBeUndone) {
  NativeTextEdit edit(kPlace, kEnabled, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  edit.SetUniText(u"Lyon", false);
  EXPECT_FALSE(edit.CanUndo()) << "a field's value shown in its editor";
  // The caret goes behind the four letters of "Lyon", so replacing the empty selection inserts "s"
  // and makes five characters. Undo must take away just that letter, giving a length of 4 again.
  edit.SetSelectionRange(4, 4);
  edit.SetUniText(u"s", true);
  EXPECT_TRUE(edit.CanUndo()) << "the text typed or pasted";
  edit.Undo();
  EXPECT_EQ(edit.GetTextLength(3), 4);
  edit.SetUniText(u"Paris", false);
  EXPECT_FALSE(edit.CanUndo()) << "another record's value";
}

// One notch is a delta of 120, so -240 is two notches and moves 2 * 3 = 6 lines down. A negative
// delta scrolls towards the end of the text.
TEST(CTxtWinHostTest, TheWheelScrollsThreeLinesANotch) {
  NativeTextEdit edit(kPlace, kEnabled | kMultiLine | kWordWrap, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  edit.SetUniText(Lines(30), false);
  edit.SetSelectionRange(0, 0);
  edit.ScrollToSelection(false);
  ASSERT_EQ(edit.FirstVisibleLine(), 0);
  edit.Host()->ControlMessage(WM_MOUSEWHEEL, Wheel(-240));
  EXPECT_EQ(edit.FirstVisibleLine(), 6) << "two notches down";
  edit.Host()->ControlMessage(WM_MOUSEWHEEL, Wheel(240));
  EXPECT_EQ(edit.FirstVisibleLine(), 0) << "two notches up";
  edit.HandleWheel(-1);
  EXPECT_EQ(edit.FirstVisibleLine(), 1) << "a notch of the frame's wheel is one line";
}

TEST(CTxtWinHostTest, SetOptionsOperations) {
  struct Case { uint32_t operation, options, expected; };
  // The rows run in order on one edit, and each starts from the options the row before left. The
  // first drops the bit 0x2, which is not kept as an option; OR then adds ECO_WANTRETURN, XOR
  // turns ECO_READONLY off because it was on, and AND with 0 clears the rest.
  const Case kCases[] = {
      {ECOOP_SET, ECO_AUTOVSCROLL | ECO_READONLY | ECO_AUTOWORDSELECTION | 0x2, ECO_AUTOVSCROLL | ECO_READONLY | ECO_AUTOWORDSELECTION},
      {ECOOP_OR, ECO_WANTRETURN, ECO_AUTOVSCROLL | ECO_READONLY | ECO_AUTOWORDSELECTION | ECO_WANTRETURN},
      {ECOOP_XOR, ECO_READONLY, ECO_AUTOVSCROLL | ECO_AUTOWORDSELECTION | ECO_WANTRETURN},
      {ECOOP_AND, 0, 0},
      {ECOOP_SET, ECO_SELECTIONBAR, 0},  // a one-line edit has no selection bar
  };
  NativeTextEdit edit(kPlace, kEnabled, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  CTxtWinHost* host = edit.Host();
  for (const Case& c : kCases) {
    // EM_SETOPTIONS answers with the options as they stand after the change, so it must agree with
    // the EM_GETOPTIONS that follows.
    EXPECT_EQ(uint32_t(host->ControlMessage(EM_SETOPTIONS, c.operation, c.options)), c.expected)
        << "operation " << c.operation << " with " << c.options;
    EXPECT_EQ(uint32_t(host->ControlMessage(EM_GETOPTIONS)), c.expected);
  }
  host->ControlMessage(EM_SETOPTIONS, ECOOP_SET, ECO_READONLY);
  EXPECT_TRUE(host->GetBit(TXTBIT_READONLY)) << "the read-only option reaches the services";
  // While the edit is read-only the typed character is dropped, hence the length of 0.
  host->ControlMessage(WM_CHAR, u'x');
  EXPECT_EQ(edit.GetTextLength(3), 0);
  host->ControlMessage(EM_SETOPTIONS, ECOOP_AND, 0);
  EXPECT_FALSE(host->GetBit(TXTBIT_READONLY));

  NativeTextEdit lines(kPlace, kEnabled | kMultiLine, 0, 0);
  ASSERT_TRUE(lines.HasHost());
  // The same request that gave 0 on the one-line edit is accepted here, since the edit has several
  // lines.
  EXPECT_EQ(uint32_t(lines.Host()->ControlMessage(EM_SETOPTIONS, ECOOP_SET, ECO_SELECTIONBAR)), ECO_SELECTIONBAR);
  EXPECT_EQ(lines.Host()->TxGetSelectionBarWidth(), 212);
}

// Read-only and a kept selection set as the edit's options are the same options the host answers
// and changes, so that turning them off by options leaves the edit writable again.
TEST(CTxtWinHostTest, ReadOnlyAndKeptSelectionAreOptionsHoweverTheyAreSet) {
  // These are the option numbers that SetOption takes. They are a different numbering from the
  // ECO_ bits of the option messages, though both lead to the same state.
  constexpr int16_t kReadOnly = 11, kNoHideSelection = 15;
  NativeTextEdit edit(kPlace, kEnabled, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  CTxtWinHost* host = edit.Host();
  // The options are asked for afresh by message on each call, so every check sees what the host
  // answers at that moment and not a remembered value.
  const auto options = [&] { return uint32_t(host->ControlMessage(EM_GETOPTIONS)); };
  edit.SetOption(kReadOnly, 1);
  EXPECT_EQ(options() & ECO_READONLY, uint32_t(ECO_READONLY));
  host->ControlMessage(EM_SETREADONLY, 0);
  EXPECT_EQ(options() & ECO_READONLY, 0u);
  host->ControlMessage(EM_SETREADONLY, 1);
  EXPECT_EQ(options() & ECO_READONLY, uint32_t(ECO_READONLY));
  // XOR flips the bit, so it turns read-only off only because EM_SETREADONLY has just turned it
  // on.
  host->ControlMessage(EM_SETOPTIONS, ECOOP_XOR, ECO_READONLY);
  EXPECT_FALSE(host->GetBit(TXTBIT_READONLY)) << "the option turned off reaches the services";
  host->ControlMessage(WM_CHAR, u'x');
  EXPECT_EQ(edit.GetTextLength(3), 1);

  edit.SetOption(kNoHideSelection, 1);
  EXPECT_EQ(options() & ECO_NOHIDESEL, uint32_t(ECO_NOHIDESEL));
  // The services' bit has the opposite sense to the option: ECO_NOHIDESEL set means
  // TXTBIT_HIDESELECTION clear. Code that changes one has to invert it for the other.
  EXPECT_FALSE(host->GetBit(TXTBIT_HIDESELECTION));
  // AND with the complement clears this single option and leaves the others as they are.
  host->ControlMessage(EM_SETOPTIONS, ECOOP_AND, ~uint32_t(ECO_NOHIDESEL));
  EXPECT_TRUE(host->GetBit(TXTBIT_HIDESELECTION));
  edit.SetOption(kNoHideSelection, 0);
  EXPECT_EQ(options() & ECO_NOHIDESEL, 0u);
}

TEST(CTxtWinHostTest, DialogCodesAndTheKeysADialogKeeps) {
  NativeTextEdit one(kPlace, kEnabled, 0, 0), many(kPlace, kEnabled | kMultiLine, 0, 0);
  ASSERT_TRUE(one.HasHost() && many.HasHost());
  // 0x8B is DLGC_WANTCHARS, DLGC_HASSETSEL, DLGC_WANTTAB and DLGC_WANTARROWS together (0x80 + 8 +
  // 2 + 1). The multi-line edit adds DLGC_WANTALLKEYS, 4, which makes 0x8F.
  EXPECT_EQ(one.Host()->ControlMessage(WM_GETDLGCODE), 0x8B);
  EXPECT_EQ(many.Host()->ControlMessage(WM_GETDLGCODE), 0x8F);
  EXPECT_FALSE(one.Host()->InDialog());
  // ECO_SAVESEL takes away DLGC_HASSETSEL, so 0x8B - 8 = 0x83.
  one.Host()->ControlMessage(EM_SETOPTIONS, ECOOP_SET, ECO_SAVESEL);
  EXPECT_EQ(one.Host()->ControlMessage(WM_GETDLGCODE), 0x83) << "a kept selection is not the dialog's";

  // A query with a nonzero lParam is what tells the host it is in a dialog; the queries above
  // passed none and left InDialog false. For Backspace the answer also gains 4, so 0x83 becomes
  // 0x87.
  EXPECT_EQ(one.Host()->ControlMessage(WM_GETDLGCODE, VK_BACK, 1), 0x87);
  EXPECT_TRUE(one.Host()->InDialog());

  many.Host()->ControlMessage(WM_CHAR, u'\t');
  EXPECT_EQ(many.GetTextLength(3), 1) << "outside a dialog a Tab is typed";
  // This query puts the second edit in dialog mode, and from here the Tab and the Return are
  // swallowed. Only the "a" is added to the earlier Tab, so the length goes from 1 to 2.
  many.Host()->ControlMessage(WM_GETDLGCODE, VK_TAB, 1);
  many.Host()->ControlMessage(WM_CHAR, u'\t');
  many.Host()->ControlMessage(WM_CHAR, u'\r');
  many.Host()->ControlMessage(WM_CHAR, u'a');
  EXPECT_EQ(many.GetTextLength(3), 2) << "in a dialog Tab and Return belong to the dialog";
  many.Host()->ControlMessage(EM_SETOPTIONS, ECOOP_SET, ECO_WANTRETURN);
  many.Host()->ControlMessage(WM_CHAR, u'\r');
  EXPECT_EQ(many.GetTextLength(3), 3) << "unless the edit wants Return";
}

TEST(CTxtWinHostTest, TheDefaultCharacterFormatIsMergedAndWrongRecordsRefused) {
  NativeTextEdit edit(kPlace, kEnabled, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  CTxtWinHost* host = edit.Host();
  CHARFORMAT2W format{};
  // The size field decides whether the record is read at all. 60 is refused and changes nothing,
  // while 92, the size of the shorter CHARFORMATW, is accepted even though the variable is a
  // CHARFORMAT2W.
  format.cbSize = 60;
  format.dwMask = CFM_BOLD;
  format.dwEffects = CFE_BOLD;
  EXPECT_EQ(host->ControlMessage(EM_SETCHARFORMAT, SCF_DEFAULT, TxParam(&format)), 0);
  EXPECT_FALSE(host->TxGetCharFormat()->dwEffects & CFE_BOLD) << "a record of a wrong size is refused";
  format.cbSize = 92;
  host->ControlMessage(EM_SETCHARFORMAT, SCF_DEFAULT, TxParam(&format));
  EXPECT_TRUE(host->TxGetCharFormat()->dwEffects & CFE_BOLD);
  // The mask names bold while the effect bit is clear, which would normally ask for bold to be
  // removed. The merge into the default only adds effects, so bold stays; the colour and the
  // height (480 twips, 24 points) are replaced.
  format.dwEffects = 0;
  format.dwMask = CFM_BOLD | CFM_COLOR | CFM_SIZE;
  format.crTextColor = 0x0000FF;
  format.yHeight = 480;
  host->ControlMessage(EM_SETCHARFORMAT, SCF_DEFAULT, TxParam(&format));
  const CHARFORMAT2W* merged = host->TxGetCharFormat();
  EXPECT_TRUE(merged->dwEffects & CFE_BOLD) << "effects are never removed this way";
  // Giving a colour of its own ends the automatic colour; otherwise crTextColor would have no
  // effect.
  EXPECT_FALSE(merged->dwEffects & CFE_AUTOCOLOR);
  EXPECT_EQ(merged->crTextColor, COLORREF(0x0000FF));
  EXPECT_EQ(merged->yHeight, 480);

  // A wParam of 0 sets the colour in lParam, and a wParam of 1 goes back to the system's window
  // colour. Both calls return the colour that was in force before them, so the second returns the
  // green set by the first.
  EXPECT_EQ(host->ControlMessage(EM_SETBKGNDCOLOR, 0, 0x00FF00), 0xFFFFFF) << "the previous colour";
  EXPECT_EQ(host->ControlMessage(EM_SETBKGNDCOLOR, 1, 0), 0x00FF00);
  EXPECT_EQ(host->TxGetSysColor(kTxColorWindow), COLORREF(0xFFFFFF));
}

TEST(CTxtWinHostTest, AResizeRequestKeepsTheTopLeftCorner) {
  NativeTextEdit edit(RECT{10, 20, 110, 50}, kEnabled, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  // Only the size of the requested rectangle counts: 40 wide and 70 high, placed at the old corner
  // (10, 20), end at 10 + 40 = 50 and 20 + 70 = 90.
  TxResizeRequest request{RECT{0, 0, 40, 70}};
  edit.Host()->TxNotify(EN_REQUESTRESIZE, &request);
  RECT client{};
  edit.Host()->TxGetClientRect(&client);
  EXPECT_EQ(client.left, 10);
  EXPECT_EQ(client.top, 20);
  EXPECT_EQ(client.right, 50);
  EXPECT_EQ(client.bottom, 90);
  EXPECT_EQ(edit.Host()->TxGetBackStyle(), TXTBACK_OPAQUE);
  edit.SetOption(7, 1);
  EXPECT_EQ(edit.Host()->TxGetBackStyle(), TXTBACK_TRANSPARENT) << "option 7 makes the background transparent";
}

// Characters that stand for keys move and delete as their keys do; the function key is not the edit's.
TEST(CTxtWinHostTest, KeyCharactersAreSentAsTheirKeys) {
  struct Case {
    char16_t character;
    int32_t caret, length;
    bool taken;
  };
  // Each row starts with the caret at 3 in "abcd". 28 steps left to 2, 29 right to 4, 1 goes to
  // the start and 4 to the end. 127 deletes the "d" after the caret, so the caret stays at 3 and
  // the length drops to 3. 16 is not taken and leaves caret and text alone.
  const Case kCases[] = {{28, 2, 4, true}, {29, 4, 4, true}, {1, 0, 4, true}, {4, 4, 4, true}, {127, 3, 3, true},
                         {16, 3, 4, false}};
  for (const Case& c : kCases) {
    // A new edit for each row keeps one key's deletion or caret move out of the next.
    NativeTextEdit edit(kPlace, kEnabled, 0, 0);
    ASSERT_TRUE(edit.HasHost());
    edit.SetUniText(u"abcd", false);
    edit.SetSelectionRange(3, 3);
    EXPECT_EQ(edit.HandleKey(c.character, 0, false, false), c.taken) << int(c.character);
    int32_t start = -1, end = -1;
    edit.GetSelectionRange(&start, &end);
    EXPECT_EQ(start, c.caret) << int(c.character);
    EXPECT_EQ(edit.GetTextLength(3), c.length) << int(c.character);
  }
  // An ordinary letter has no virtual key, and 0 is the answer for that.
  EXPECT_EQ(NativeTextEdit::VirtualKeyForChar(u'a'), 0u);
  EXPECT_FALSE(NativeTextEdit::IsSpecialKeyChar(u'a'));
}

TEST(CTxtWinHostTest, AMultiLineEditTakesItsHorizontalInsets) {
  // Both edits get a left inset of 6 and a right inset of 9. Only the multi-line one applies them,
  // so its text runs from 0 + 6 = 6 to 200 - 9 = 191.
  NativeTextEdit lines(kPlace, kEnabled | kMultiLine, 6, 9), one(kPlace, kEnabled, 6, 9);
  ASSERT_TRUE(lines.HasHost() && one.HasHost());
  RECT r{};
  lines.Host()->ControlMessage(EM_GETRECT, 0, TxParam(&r));
  EXPECT_EQ(r.left, kPlace.left + 6);
  EXPECT_EQ(r.right, kPlace.right - 9);
  one.Host()->ControlMessage(EM_GETRECT, 0, TxParam(&r));
  EXPECT_EQ(r.left, kPlace.left) << "a one-line edit keeps its whole rectangle";
}

// A host starts with the system font's format; the set-font message makes the default again from the
// font given, and the edit sends Arial at 10 points, which its whole text takes.
TEST(CTxtWinHostTest, TheDefaultFormatStartsAsTheSystemFontsAndFollowsTheFontSent) {
  // This host is made directly, without a NativeTextEdit around it, so the test itself deletes it
  // at the end.
  CTxtWinHost* bare = CTxtWinHost::CreateHost(kPlace, 0, nullptr, nullptr);
  ASSERT_NE(bare, nullptr);
  LOGFONTA system{};
  ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system), int(sizeof system));
  std::u16string systemFace(system.lfFaceName, system.lfFaceName + std::strlen(system.lfFaceName));
  EXPECT_EQ(FaceOf(*bare->TxGetCharFormat()), systemFace);
  EXPECT_EQ(bare->TxGetCharFormat()->dwMask, 0xFC00003Fu);
  EXPECT_EQ(bool(bare->TxGetCharFormat()->dwEffects & CFE_BOLD), system.lfWeight >= 700);

  LOGFONTA wanted{};
  wanted.lfHeight = 30;
  wanted.lfWeight = 700;
  wanted.lfItalic = 1;
  std::strcpy(wanted.lfFaceName, "Courier New");
  HFONT font = CreateFontIndirectA(&wanted);
  EXPECT_EQ(bare->ControlMessage(WM_SETFONT, reinterpret_cast<TxParam>(font)), 1);
  EXPECT_EQ(FaceOf(*bare->TxGetCharFormat()), u"Courier New");
  // The value is CFE_BOLD (1) and CFE_ITALIC (2) with CFE_AUTOCOLOR (0x40000000) and
  // CFE_AUTOBACKCOLOR (0x04000000).
  EXPECT_EQ(bare->TxGetCharFormat()->dwEffects, 0x44000003u) << "bold and italic, automatic colours";
  CHARFORMAT2W typed{};
  typed.cbSize = sizeof typed;
  // Send is used here to ask the text services themselves, where the check before read the host's
  // own record. WM_SETFONT has to update both.
  bare->Send(EM_GETCHARFORMAT, SCF_DEFAULT, TxParam(&typed));
  EXPECT_EQ(FaceOf(typed), u"Courier New") << "the services took the new default";
  EXPECT_TRUE(typed.dwEffects & CFE_BOLD);
  // The font stays the caller's after WM_SETFONT, so the test deletes it.
  DeleteObject(font);
  EXPECT_EQ(bare->ControlMessage(WM_SETFONT, 0), 1) << "no font is the system font";
  EXPECT_EQ(FaceOf(*bare->TxGetCharFormat()), systemFace);
  delete bare;

  NativeTextEdit edit(kPlace, kEnabled, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  EXPECT_EQ(FaceOf(*edit.Host()->TxGetCharFormat()), u"Arial");
  EXPECT_FALSE(edit.Host()->TxGetCharFormat()->dwEffects & CFE_BOLD);
  edit.SetUniText(u"text", false);
  std::u16string face;
  int32_t size = 0, charSet = -1;
  EXPECT_FALSE(edit.GetTextFont(&face, &size, &charSet));
  EXPECT_EQ(face, u"Arial");
  EXPECT_EQ(size, 10);
  EXPECT_EQ(charSet, 1) << "the default character set";
}

// A bordered edit keeps a quarter of the system font's height above its text, one pixel less below,
// and half its average width on either side; the smallest formatting rectangle is one such cell.
TEST(CTxtWinHostTest, ABorderedEditsInsetComesFromTheSystemFontsCell) {
  const TEXTMETRICA cell = SystemFontCell();
  // These minimums keep the divisions below meaningful: the quarter height and the half width are
  // at least 1, and the bottom inset of a quarter less one is not negative. A cell 16 high and 8
  // wide gives 4 at the top, 3 at the bottom and 4 at each side.
  ASSERT_GT(cell.tmHeight, 4);
  ASSERT_GT(cell.tmAveCharWidth, 1);
  NativeTextEdit edit(kPlace, kEnabled | kMultiLine, 0, 0);
  ASSERT_TRUE(edit.HasHost());
  RECT inset{};
  edit.Host()->TxGetViewInset(&inset);
  // The four sides joined by | are 0 only when each of them is 0.
  EXPECT_EQ(inset.left | inset.top | inset.right | inset.bottom, 0) << "no border, no inset";
  // Option 12 gives the edit its border, and with it the inset; clearing it at the end takes the
  // inset away.
  edit.SetOption(12, 1);
  edit.Host()->TxGetViewInset(&inset);
  EXPECT_EQ(inset.left, cell.tmAveCharWidth / 2);
  EXPECT_EQ(inset.right, cell.tmAveCharWidth / 2);
  EXPECT_EQ(inset.top, cell.tmHeight / 4);
  EXPECT_EQ(inset.bottom, cell.tmHeight / 4 - 1);
  // The rectangle is empty but lies inside the default inset, so its left and top are kept as
  // given.
  RECT tiny{50, 20, 50, 20};
  edit.Host()->ControlMessage(EM_SETRECT, 0, TxParam(&tiny));
  RECT r{};
  edit.Host()->ControlMessage(EM_GETRECT, 0, TxParam(&r));
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 20);
  RECT wide{-100, -100, 1000, 1000};
  edit.Host()->ControlMessage(EM_SETRECT, 0, TxParam(&wide));
  edit.Host()->ControlMessage(EM_GETRECT, 0, TxParam(&r));
  EXPECT_EQ(r.left, kPlace.left + cell.tmAveCharWidth / 2) << "never outside the default inset";
  EXPECT_EQ(r.top, kPlace.top + cell.tmHeight / 4);
  // EM_SETRECT with a null rectangle drops the one set before.
  edit.Host()->ControlMessage(EM_SETRECT, 0, 0);
  edit.Host()->TxGetViewInset(&inset);
  EXPECT_EQ(inset.top, cell.tmHeight / 4) << "no rectangle brings the default back";
  edit.SetOption(12, 0);
  edit.Host()->TxGetViewInset(&inset);
  EXPECT_EQ(inset.left | inset.top | inset.right | inset.bottom, 0);
}

}  // namespace
