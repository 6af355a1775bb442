// WatchItemStreamsTest: every kind of watch item written to a stream and read back is the same item;
// damaged streams give none; the watch views keep their rows as such streams, trade them through the
// clipboard (items before text) and hand a row from one view to another by dragging it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/core/ArrayValues.h"
#include "language/core/NamedVariables.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbScrap.h"
#include "services/debugger/AWatchCache.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/AWatchView.h"
#include "services/debugger/WatchItemStreams.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/VHandleStreamVIT.h"

namespace {

// Gives the tests two ways to the reader, one from a written item and one from bytes made by hand,
// and small helpers that work on a view's rows without a window.
class WatchItemStreams : public DebuggerFixture {
 protected:
  // Follows the order the stream requires: header, item, then the handle is detached and attached
  // to a second stream, which reads the header before the item. The bytes are copied before the
  // second stream gets the handle, and they include the header's four bytes.
  static std::unique_ptr<AWatch> RoundTrip(const AWatch& item, std::vector<uint8_t>* bytes = nullptr) {
    VHandleStreamVIT out;
    EXPECT_EQ(out.WriteHeader(), 0);
    EXPECT_EQ(WriteWatchItem(item, out), 0) << item.GetName();
    TbHandle h = nullptr;
    out.DetachHandle(&h);
    if (bytes && h) bytes->assign(*h, *h + TbGetHandleSize(h));
    VHandleStreamVIT in;
    in.AttachHandle(h);
    EXPECT_EQ(in.ReadHeader(), 0);
    return ReadWatchItem(in);
  }
  // Null comes back for a refused header as well as for a refused item. The tests therefore need
  // one accepted stream with the same head, to show that a refusal is due to the item.
  static std::unique_ptr<AWatch> FromBytes(const std::vector<uint8_t>& bytes) {
    TbHandle h = TbNewHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    VHandleStreamVIT in;
    in.AttachHandle(h);
    if (in.ReadHeader() != 0) return nullptr;
    return ReadWatchItem(in);
  }
  // Puts the lowest byte first: 3 becomes 03 00 00 00. The cast to unsigned makes the shifts of a
  // negative number plain bit moves, so -1 gives four bytes of FF.
  static void PutLong(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  }
  static void PutWord(std::vector<uint8_t>& b, int16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(uint16_t(v) >> 8));
  }
  // A view of the program's kind: in expression mode (the explorer's) or the category pane's.
  static std::unique_ptr<AWatchView> View(bool expressionMode) {
    auto view = std::make_unique<AWatchView>(nullptr, false, expressionMode);
    EXPECT_TRUE(view->InitFromAttributes(nullptr, nullptr));
    return view;
  }
  // Row -1 stands for the root, so only the top level is listed and the rows under an expanded one
  // are left out.
  static std::vector<std::string> TopNames(const AWatchView& view) {
    std::vector<std::string> names;
    for (int32_t row : view.ChildRows(-1)) names.push_back(view.NameOfRow(row));
    return names;
  }
  // Reads the row's state, adds one flag and writes it back, so its other flags, such as the
  // expansion, are kept.
  static void Select(AWatchView& view, int32_t row) {
    ATreeViewItemInfo info;
    ASSERT_TRUE(view.GetTreeView()->GetItemInfo(row, &info));
    info.flags |= kTreeInfoSelected;
    view.GetTreeView()->SetItemInfo(row, info);
  }
};

TEST_F(WatchItemStreams, EveryKindWrittenAndReadBackIsTheSameItem) {
  std::vector<std::unique_ptr<AWatch>> items;
  // Kind 1 is a category and the second argument its number. 14 is left out because it is one of
  // the server's, for which the factory gives nothing in the client.
  for (int32_t category : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 25, 26, 27, 28})
    items.push_back(MakeWatchItem(1, category));
  auto process = std::make_unique<AWatchVariable>(int16_t(1), "counter");
  // Both indexes are set to different values, so a stream that dropped or exchanged them would
  // give an item that is not the same.
  process->SetIndex(3);
  process->SetIndex2(2);
  items.push_back(std::move(process));
  items.push_back(std::make_unique<AWatchVariable>(int16_t(2), "<>shared"));
  items.push_back(std::make_unique<AWatchLocalVariable>("$i"));
  auto parameter = std::make_unique<AWatchVarParameter>(int16_t(8));
  parameter->SetIndex(4);
  items.push_back(std::move(parameter));
  items.push_back(std::make_unique<AWatchSet>(kWatchSet, "the chosen ones"));
  items.push_back(std::make_unique<AWatchNamedSelection>("kept"));
  items.push_back(std::make_unique<AWatchSemaphore>("lock"));
  items.push_back(std::make_unique<AWatchFile>(int16_t(3)));
  items.push_back(std::make_unique<AWatchField>(int16_t(3), int16_t(2)));
  items.push_back(std::make_unique<AWatchExpression>("1+2"));
  items.push_back(std::make_unique<AWatchProcess>(int16_t(2)));
  items.push_back(std::make_unique<AWatchSelf>());
  items.push_back(std::make_unique<AWatchConstant>("Is real"));
  items.push_back(std::make_unique<AWatchConstantGroup>(int16_t(300), "Field types"));
  for (int32_t kind : {13, 14, 15, 16, 17, 21, 22, 23, 25, 26, 27, 28, 42, 43, 44, 45, 48, 49, 50, 51})
    items.push_back(MakeWatchItem(kind, 0));
  items.push_back(std::make_unique<AWatchTimeInComm>(int16_t(7)));
  items.push_back(std::make_unique<AWatchSchedulerTime>(int16_t(3)));
  items.push_back(std::make_unique<AWatchRequestNumberCS>(int16_t(-1)));
  // The factory answers null for what it does not know, so each item is checked before it is used.
  for (const std::unique_ptr<AWatch>& item : items) {
    ASSERT_NE(item, nullptr);
    std::unique_ptr<AWatch> back = RoundTrip(*item);
    ASSERT_NE(back, nullptr) << item->GetName();
    EXPECT_EQ(back->GetKind(), item->GetKind()) << item->GetName();
    EXPECT_TRUE(back->IsSame(*item)) << item->GetName();
    EXPECT_EQ(back->GetName(), item->GetName());
  }
  // An index that was never set has to come back as -1; 0 would be an index in its own right, as
  // arrays have an element 0.
  std::unique_ptr<AWatch> indexed = RoundTrip(AWatchVariable(1, "counter"));
  auto* variable = dynamic_cast<AWatchVariable*>(indexed.get());
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(variable->GetIndex(), -1);
}

TEST_F(WatchItemStreams, TheStoredFormGoesFieldByField) {
  std::vector<uint8_t> bytes;
  auto variable = std::make_unique<AWatchVariable>(int16_t(1), "abc");
  variable->SetIndex(3);
  // Only the bytes matter here; the item read back is dropped at once.
  ASSERT_NE(RoundTrip(*variable, &bytes), nullptr);
  // After the stream's head (byte order and version):
  bytes.erase(bytes.begin(), bytes.begin() + 4);
  std::vector<uint8_t> expected;
  PutLong(expected, 3);   // a process variable
  PutLong(expected, 3);   // first index
  PutLong(expected, -1);  // second index
  // The name is a word with its length and then the characters, without an end mark. With the kind
  // and two indexes before it, "abc" takes 4 + 4 + 4 + 2 + 3 = 17 bytes.
  PutWord(expected, 3);
  for (char c : std::string("abc")) expected.push_back(uint8_t(c));
  EXPECT_EQ(bytes, expected);
  ASSERT_NE(RoundTrip(*MakeWatchItem(1, 7), &bytes), nullptr);
  // RoundTrip replaces the whole content of the vector, so the head is there again and has to be
  // cut off each time.
  bytes.erase(bytes.begin(), bytes.begin() + 4);
  expected.clear();
  PutLong(expected, 1);
  PutLong(expected, 7);
  EXPECT_EQ(bytes, expected) << "a category: its kind and number, no content";
  ASSERT_NE(RoundTrip(AWatchSelf(), &bytes), nullptr);
  bytes.erase(bytes.begin(), bytes.begin() + 4);
  expected.clear();
  PutLong(expected, 18);
  PutLong(expected, -1);
  PutLong(expected, -1);
  EXPECT_EQ(bytes, expected) << "the current object: its kind and both indexes";
}

TEST_F(WatchItemStreams, DamagedOrForeignStreamsGiveNoItem) {
  // Builds a field's stream with as many level words as its count says. Six levels are thus
  // refused for their number and not because the data end early; five are still taken.
  const auto field = [](int16_t levels) {
    std::vector<uint8_t> b = {0, 0, 0, 0};
    PutLong(b, kWatchField);
    PutWord(b, 3);
    PutWord(b, 2);
    PutWord(b, levels);
    for (int16_t i = 0; i < levels; ++i) PutWord(b, 1);
    return b;
  };
  EXPECT_NE(FromBytes(field(5)), nullptr);
  EXPECT_EQ(FromBytes(field(6)), nullptr) << "six subtable levels";
  std::vector<uint8_t> b = {0, 0, 0, 0};
  PutLong(b, 1);
  PutLong(b, 14);
  EXPECT_EQ(FromBytes(b), nullptr) << "the server's cache category in the client";
  b = {0, 0, 0, 0};
  PutLong(b, 99);
  EXPECT_EQ(FromBytes(b), nullptr) << "a kind outside the table";
  b = {0, 0, 0, 0};
  PutLong(b, kWatchExpression);
  PutWord(b, 0);
  // Nothing follows this length, so the reader has to compare it with what is left in the stream
  // before it relies on it.
  PutLong(b, 1000000);
  EXPECT_EQ(FromBytes(b), nullptr) << "tokens longer than the stream";
  b = {0, 0, 0, 0};
  PutLong(b, 3);
  PutLong(b, -1);
  PutLong(b, -1);
  // The length of 3 agrees with the three bytes that follow, so the stream itself is sound and an
  // item is made. Only its name is dropped.
  PutWord(b, 3);
  b.insert(b.end(), {'a', 0, 'b'});
  std::unique_ptr<AWatch> zero = FromBytes(b);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->GetName(), "") << "a name holding a zero character names nothing";
}

// On the server the factory makes its cache categories, which stream as categories of their numbers.
// The menus as the views pop them up: the entries of their lists, then their marks and, in expression
// mode, the second entry's text.
TEST_F(WatchItemStreams, TheMenusMarksShowTheOptionsAndTheExpressionMenusSecondEntryTheViewsText) {
  for (bool expressionMode : {true, false}) {
    auto view = View(expressionMode);
    view->DoCommand(kWatchToggleTypes, 0, 0);
    // The two modes take their entries from different string lists, so the same command may stand
    // at a different place in each.
    const int16_t list = expressionMode ? 854 : 853;
    TbMenuHandle menu = TbNewMenu(3900, reinterpret_cast<const unsigned char*>("\x00"));
    ASSERT_NE(menu, nullptr);
    for (int16_t entry = 1; entry <= 9; ++entry) {
      unsigned char text[256] = {0};
      TbGetIndString(text, list, entry);
      // Copies a length byte of 1 and a dash. An empty entry still takes up its line this way,
      // which keeps the menu's entry numbers equal to those of the list.
      if (text[0] == 0) std::memcpy(text, "\x01-", 2);
      TbAppendMenuItem(menu, text);
    }
    view->UpdateMenu(menu);
    unsigned char second[256] = {0}, listed[256] = {0}, expected[256] = {0};
    TbGetMenuItemText(menu, 2, second);
    TbGetIndString(listed, list, 2);
    // In expression mode UpdateMenu replaces the second entry by this string; in the other mode
    // the entry has to stay as listed.
    TbGetIndString(expected, 852, 17);
    const std::string shown(reinterpret_cast<const char*>(second + 1), second[0]);
    if (expressionMode) EXPECT_EQ(shown, std::string(reinterpret_cast<const char*>(expected + 1), expected[0]));
    else EXPECT_EQ(shown, std::string(reinterpret_cast<const char*>(listed + 1), listed[0])) << "its own entry";
    // The entry is looked up by its command, as its number depends on the mode. Entries count from
    // 1, so 0 means that none was found.
    int16_t types = 0;
    for (int16_t entry = 1; entry <= 9; ++entry)
      if (view->CommandOfMenuEntry(entry) == kWatchToggleTypes) types = entry;
    ASSERT_GT(types, 0);
    // Two turns see the mark both set and cleared. It is compared with the view's options, so the
    // state at the start does not matter, and it follows a toggle only after UpdateMenu has run
    // again.
    for (int turn = 0; turn < 2; ++turn) {
      EXPECT_EQ(TbGetMenuItemMark(menu, types) == kTbCheckMark, (view->Options() & kWatchShowTypes) != 0)
          << expressionMode << " " << turn;
      view->DoCommand(kWatchToggleTypes, 0, 0);
      view->UpdateMenu(menu);
    }
    TbDisposeMenu(menu);
  }
}

TEST(WatchRefs, TheLastHolderToLetGoDeletesTheItem) {
  // Held by a plain pointer on purpose: the references own the item, and a second owner would
  // delete it twice.
  auto* item = new AWatchExpression("1+2");
  {
    AWatchRef first(item);
    EXPECT_EQ(item->References(), 1);
    {
      AWatchRef second(first);
      EXPECT_EQ(second.Get(), item);
      EXPECT_EQ(item->References(), 2);
      // Letting go empties this reference but leaves the item alive, because the second one still
      // holds it. The order matters: with no other holder, the Set below would get a deleted item.
      first.Release();
      EXPECT_EQ(first.Get(), nullptr);
      EXPECT_EQ(item->References(), 1);
      first.Set(item);
      EXPECT_EQ(item->References(), 2);
      // Setting what is already held must leave the count at 2; counting it again would keep the
      // item from ever being deleted.
      second.Set(item);  // the same again
      EXPECT_EQ(item->References(), 2);
    }
    EXPECT_EQ(item->References(), 1);
  }
  // Deleted with its last holder (the sanitizer suite sees a leak or a double deletion otherwise).
  AWatchRef none(nullptr);
  EXPECT_EQ(none.Get(), nullptr);
}

TEST_F(WatchItemStreams, TheServersCacheCategoriesComeFromTheFactoryOnTheServerOnly) {
  // The factory looks at this setting when it is called, so the same numbers give items here and
  // null after it is set back below.
  SetProgramIsServer(true);
  for (int32_t number = kCacheCategory; number <= kCacheTransactionsCategory; ++number) {
    std::unique_ptr<AWatch> category = MakeWatchItem(1, number);
    ASSERT_NE(category, nullptr) << number;
    auto* cache = dynamic_cast<AWC_Category*>(category.get());
    ASSERT_NE(cache, nullptr) << number;
    EXPECT_EQ(cache->GetNumber(), number);
    std::vector<uint8_t> bytes;
    std::unique_ptr<AWatch> back = RoundTrip(*category, &bytes);
    ASSERT_NE(back, nullptr) << number;
    EXPECT_TRUE(back->IsSame(*category)) << number;
    bytes.erase(bytes.begin(), bytes.begin() + 4);
    std::vector<uint8_t> expected;
    PutLong(expected, 1);
    PutLong(expected, number);
    // The stored form is the same eight bytes as for any other category, kind 1 and the number;
    // the class is chosen again by the factory on reading.
    EXPECT_EQ(bytes, expected) << number;
  }
  EXPECT_EQ(MakeWatchItem(1, 29), nullptr) << "outside the table";
  SetProgramIsServer(false);
  for (int32_t number = kCacheCategory; number <= kCacheTransactionsCategory; ++number)
    EXPECT_EQ(MakeWatchItem(1, number), nullptr) << number << " in the client";
}

TEST_F(WatchItemStreams, RowsReadFromAStreamComeFirstInTheReverseOrderAndKeepTheirExpansion) {
  auto source = View(true);
  // Removes whatever rows the view has from its start, so the lists of names below hold only what
  // the test adds.
  source->ClearRows();
  ASSERT_NE(source->AddItemFromText("1+1"), -1);
  ASSERT_NE(source->AddItem(AWatchVariable(1, "counter")), -1);
  const int32_t general = source->AddItem(AWatchInfoCategory(12));
  ASSERT_NE(general, -1);
  ASSERT_TRUE(source->Expand(general, true));
  // A new row goes to the top, so the last one added is the first listed. The rows under the
  // expanded category do not appear among the top names.
  EXPECT_EQ(TopNames(*source), (std::vector<std::string>{"General information", "counter", "1+1"}));
  TbHandle all = source->WriteItems(false);
  ASSERT_NE(all, nullptr);
  auto target = View(true);
  target->ClearRows();
  target->ReadItems(all);
  // The rows are written from top to bottom, and each one read is put first. "General information"
  // is written first and so is pushed down to the end.
  EXPECT_EQ(TopNames(*target), (std::vector<std::string>{"1+1", "counter", "General information"}));
  const auto expanded = [&target](int32_t row) {
    ATreeViewItemInfo info;
    return target->GetTreeView()->GetItemInfo(row, &info) && (info.flags & kTreeInfoExpanded) != 0;
  };
  EXPECT_TRUE(expanded(target->ChildRows(-1).at(2))) << "the expanded row is expanded";
  EXPECT_FALSE(expanded(target->ChildRows(-1).at(1)));
  // The handle can be read a second time, and it stays the test's to dispose of.
  target->ReadItems(all);
  EXPECT_EQ(target->ChildRows(-1).size(), 3u) << "equal rows are shown, not added again";
  TbDisposeHandle(all);
}

TEST_F(WatchItemStreams, ACopiedRowIsPastedAsItsItemAndTextAloneAsAnExpression) {
  auto categories = View(false);
  auto expressions = View(true);
  expressions->ClearRows();
  // The row is found by comparing with an equal item made for the purpose, not by its name, which
  // is "Tables" for this class.
  const int32_t tables = categories->FindRow(AWatchFields());
  ASSERT_NE(tables, -1);
  Select(*categories, tables);
  ASSERT_TRUE(categories->DoCommand(kEditCommandCopy, 0, 0));
  // Without a handle to fill, the call only tells the length of what the scrap holds of that kind.
  EXPECT_GT(TbGetScrap(nullptr, kWatchItemsScrap, nullptr), 0);
  EXPECT_EQ(TbGetScrap(nullptr, kTbScrapText, nullptr), int32_t(std::string("Tables").size()));
  ASSERT_TRUE(expressions->DoCommand(kEditCommandPaste, 0, 0));
  ASSERT_EQ(TopNames(*expressions), (std::vector<std::string>{"Tables"}));
  EXPECT_NE(dynamic_cast<AWatchFields*>(expressions->ItemOfRow(expressions->ChildRows(-1).at(0))), nullptr)
      << "the items, not the text";
  // The copied items have to go first: while they are in the scrap, a paste takes them and the
  // text would not be looked at.
  TbZeroScrap();
  const std::string text = "2*3";
  TbPutScrap(int32_t(text.size()), kTbScrapText, text.data());
  ASSERT_TRUE(expressions->DoCommand(kEditCommandPaste, 0, 0));
  EXPECT_EQ(TopNames(*expressions), (std::vector<std::string>{"2*3", "Tables"}));
  EXPECT_EQ(expressions->ValueOfRow(expressions->ChildRows(-1).at(0)), "6");
}

TEST_F(WatchItemStreams, ADraggedRowGoesToAnotherViewInExpressionModeOnly) {
  auto categories = View(false);
  auto expressions = View(true);
  auto other = View(true);
  expressions->ClearRows();
  other->ClearRows();
  const int32_t processes = categories->FindRow(AWatchProcesses());
  ASSERT_NE(processes, -1);
  Select(*categories, processes);
  // Collects the kinds that the source offers. AcceptDrop chooses from them and answers with the
  // kind it would take, or with kDragReject.
  ADropDataHandler offered(TbPoint{0, 0});
  categories->StartDrag(TbPoint{0, 0}, &offered);
  EXPECT_TRUE(offered.HasKind(kDragKindWatch));
  EXPECT_TRUE(offered.HasKind(kDragKindText));
  EXPECT_EQ(expressions->AcceptDrop(TbPoint{0, 0}, categories.get(), nullptr, &offered), kDragKindWatch);
  EXPECT_EQ(categories->AcceptDrop(TbPoint{0, 0}, expressions.get(), nullptr, &offered), kDragReject)
      << "the category pane takes no drop";
  EXPECT_EQ(expressions->AcceptDrop(TbPoint{0, 0}, expressions.get(), nullptr, &offered), kDragReject)
      << "nor does the view it came from";
  void* data = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(categories->GetDragData(kDragKindWatch, &data, &length));
  // The data hold the row's own item, which the row and the drag both keep.
  AWatch* dragged = categories->ItemOfRow(processes);
  // The data are the address of a pointer to a reference, not the item itself, hence the double
  // indirection.
  const AWatchRef* held = *static_cast<AWatchRef* const*>(data);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Get(), dragged);
  EXPECT_EQ(dragged->References(), 2);
  // The rows are cleared before the drop to show that the drop does not depend on them. From here
  // on the drag's reference is what keeps the pointer in dragged valid.
  categories->ClearRows();
  EXPECT_EQ(dragged->References(), 1) << "its row gone, the drag keeps it";
  expressions->Drop(categories.get(), TbPoint{0, 0}, data, length, kDragKindWatch);
  // Comes after Drop, which still reads the data. The pointer in dragged is not used again after
  // this.
  categories->DisposeDragData(kDragKindWatch, data);
  ASSERT_EQ(TopNames(*expressions), (std::vector<std::string>{"Processes"}));
  EXPECT_NE(dynamic_cast<AWatchProcesses*>(expressions->ItemOfRow(expressions->ChildRows(-1).at(0))), nullptr);
  // Text alone, from a view of another kind: an expression of it.
  ADropDataHandler textOnly(TbPoint{0, 0});
  textOnly.AddKind(kDragKindText);
  // The source view could give items too, but the text is chosen because it is the only kind
  // offered.
  EXPECT_EQ(other->AcceptDrop(TbPoint{0, 0}, expressions.get(), nullptr, &textOnly), kDragKindText);
  const std::string text = "10-4";
  other->Drop(nullptr, TbPoint{0, 0}, text.data(), int32_t(text.size()), kDragKindText);
  ASSERT_EQ(TopNames(*other), (std::vector<std::string>{"10-4"}));
  EXPECT_EQ(other->ValueOfRow(other->ChildRows(-1).at(0)), "6");
}

}  // namespace

namespace {

// A row's name retyped in an expression list: the row becomes what the text names, so a variable's
// array opens on its elements; a text that names nothing leaves the row as it was.
TEST_F(WatchItemStreams, ARetypedNameBecomesTheObjectItNamesAndAnEmptyOneChangesNothing) {
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangLongArray, 5, true, 0, true));
  // The literal is in two pieces because a hexadecimal escape takes in every hex digit after it:
  // in one piece, the "a" of the name would become part of the length byte.
  SetNamedVariable(kScopeInterprocess, reinterpret_cast<const unsigned char*>("\x03" "arr"), array, 0);
  auto view = View(true);
  view->ClearRows();
  const int32_t row = view->AddItemFromText("1+1");
  ASSERT_NE(row, -1);
  // Types the text key by key as a user would and then accepts it. False means either that the row
  // could not be edited or that the text was refused.
  const auto retype = [&](const std::string& text) {
    if (!view->BeginEdit(row, false)) return false;
    for (char c : text) view->KeyDown(uint8_t(c), 0);
    return view->EndEdit(true);
  };
  const AWatch* before = view->ItemOfRow(row);
  // The name wiped out: nothing the parser takes.
  ASSERT_TRUE(view->BeginEdit(row, false));
  // One backspace is enough to wipe out all three characters of "1+1", as the edit begins with the
  // whole name selected.
  view->KeyDown(8, 0);
  EXPECT_FALSE(view->EndEdit(true)) << "refused";
  EXPECT_EQ(view->NameOfRow(row), "1+1");
  EXPECT_EQ(view->ItemOfRow(row), before) << "the row keeps its item";
  ASSERT_TRUE(retype("<>arr"));
  EXPECT_EQ(view->NameOfRow(row), "<>arr");
  auto* variable = dynamic_cast<AWatchVariable*>(view->ItemOfRow(row));
  ASSERT_NE(variable, nullptr) << "the variable itself, not an expression of its name";
  ASSERT_TRUE(view->Expand(row, true));
  // Five elements, element 0 and the row for the current element make seven.
  EXPECT_EQ(view->ChildRows(row).size(), 7u) << "the current element, then elements 0 to 5";
  EXPECT_FALSE(view->BeginEdit(row, false)) << "a row with rows under it keeps its name";
}

}  // namespace
