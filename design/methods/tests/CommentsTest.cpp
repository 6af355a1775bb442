// Comments of design objects: the record written in the machine's order and read in either, the
// older plain form, the size limit; the stamp of the template at the head of a comment at each save;
// and the pane that edits a comment, saving the one it leaves before it shows the next.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "design/methods/CommentEditor.h"
#include "design/methods/CommentRecord.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/text/VAsiTextEditor.h"
#include "toolbox/views/VMenuItem.h"
#include "toolbox/views/VTextMenu.h"

namespace {

// Runs comment records through a real resource file in the fixture's folder, from the byte layout
// up to the pane that edits them. Store and Read go through the same record functions as the code
// under test, and the layouts the writer does not produce are spelled out byte by byte. The stamp
// and pane tests then change comments and read the file again to see what was saved. These helpers
// convert between strings and the byte vectors that hold comment text.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Str(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// Writes the highest byte first whatever the machine's order: 2 becomes 0, 0, 0, 2.
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

}  // namespace

class Comments : public TokeniserFixture {
 protected:
  // The base runs first because fFolder comes from it. The current resource file is noted before
  // opening, since opening a resource file makes it the current one.
  void SetUp() override {
    TokeniserFixture::SetUp();
    fPrevious = TbCurResFile();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "design.rsrc").c_str(), &spec);
    TbCreateResFileSpec(&spec, TbFourCC("Q9+6"), TbFourCC("rsrc"), 0);
    fRef = TbOpenResFileSpec(&spec, 3);
    ASSERT_GT(fRef, 0);
    fFile = std::make_unique<VMacResFile>(fRef);
  }

  // Undoes SetUp in reverse: the wrapper built on fRef goes before the file is closed, and the
  // folder's fixture goes last.
  void TearDown() override {
    fFile.reset();
    TbCloseResFile(fRef);
    TbUseResFile(fPrevious);
    TokeniserFixture::TearDown();
  }

  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on with
  // the comment missing.
  void Store(TbTypeCode type, int16_t number, const std::string& text, int32_t first = 0, int32_t last = 0) {
    CommentContent c;
    c.text = Bytes(text);
    c.selectionStart = first;
    c.selectionEnd = last;
    ASSERT_TRUE(StoreComment(*fFile, type, number, BuildCommentRecord(c)));
  }

  // Missing and unreadable records give different marker texts, so a failed comparison tells which
  // happened. The bytes are held in c.text before the resource handle is released.
  std::string Read(TbTypeCode type, int16_t number) {
    TbHandle h = fFile->GetResource(type, number, nullptr);
    if (!h) return "(none)";
    CommentContent c;
    const bool read = ReadCommentRecord(reinterpret_cast<const uint8_t*>(*h), size_t(fFile->GetResourceSize(h)), &c);
    fFile->ReleaseResourceHandle(h);
    return read ? Str(c.text) : "(unread)";
  }

  int16_t fPrevious = 0;
  int16_t fRef = 0;
  std::unique_ptr<VMacResFile> fFile;
};

TEST_F(Comments, ARecordReadsInEitherOrderAndInItsOlderForm) {
  CommentContent c;
  c.text = Bytes("about\rthis");
  c.styles = {0, 0};
  c.selectionStart = 3;
  c.selectionEnd = 7;
  const std::vector<uint8_t> record = BuildCommentRecord(c);
  uint32_t tag = 0;
  // Copying four bytes into a native integer checks the order of the bytes without relying on the
  // buffer's alignment.
  std::memcpy(&tag, record.data(), 4);
  EXPECT_EQ(tag, kCommentTag) << "in the writer's order";
  CommentContent back;
  ASSERT_TRUE(ReadCommentRecord(record.data(), record.size(), &back));
  EXPECT_EQ(Str(back.text), "about\rthis");
  EXPECT_EQ(back.selectionStart, 3);
  EXPECT_EQ(back.selectionEnd, 7);

  // The foreign-order record by hand: four 32-bit words, the last being the text length 2, then
  // the text, then four more words, of which the closing 2 must come back as selectionEnd.
  std::vector<uint8_t> big;
  PutBig32(big, kCommentTag), PutBig32(big, kCommentVersion), PutBig32(big, 0), PutBig32(big, 2);
  big.push_back('h'), big.push_back('i');
  for (uint32_t v : {0u, 0u, 1u, 2u}) PutBig32(big, v);
  ASSERT_TRUE(ReadCommentRecord(big.data(), big.size(), &back));
  EXPECT_EQ(Str(back.text), "hi");
  EXPECT_EQ(back.selectionEnd, 2);

  // The older form: the marker is stored low byte first at offset 2, the length 5 at offset 4 and
  // the text from offset 8, 13 bytes in all. Growing to 8 bytes makes room for the length before
  // it is copied in.
  std::vector<uint8_t> plain = {0, 0, 1, 0};
  const uint32_t length = 5;
  plain.resize(8);
  std::memcpy(plain.data() + 4, &length, 4);
  for (char ch : std::string("plain")) plain.push_back(uint8_t(ch));
  ASSERT_TRUE(ReadCommentRecord(plain.data(), plain.size(), &back)) << "16-bit 1 at offset 2: plain text";
  EXPECT_EQ(Str(back.text), "plain");

  const std::vector<uint8_t> empty = {0, 0, 0, 0, 9, 9};
  EXPECT_FALSE(ReadCommentRecord(empty.data(), empty.size(), &back));
  std::vector<uint8_t> cut = record;
  // In the layout spelled out above the length word covers offsets 12 to 15, so 14 bytes end
  // inside it. The reader has to check the size before using the length.
  cut.resize(14);
  EXPECT_FALSE(ReadCommentRecord(cut.data(), cut.size(), &back)) << "a length past the data";
}

TEST_F(Comments, ARecordOf32767BytesIsNotStored) {
  Store(kCommentMethod, 4, "kept");
  CommentContent c;
  // The text alone fills the limit, so the record with its header is beyond it. The refusal must
  // leave the earlier comment in place.
  c.text.assign(size_t(kCommentRecordLimit), 'x');
  EXPECT_FALSE(StoreComment(*fFile, kCommentMethod, 4, BuildCommentRecord(c)));
  EXPECT_EQ(Read(kCommentMethod, 4), "kept");
}

TEST_F(Comments, EachSavePutsOneMoreStampAtTheHead) {
  // This must run before the template is stored: without one, StampComment returns false.
  EXPECT_FALSE(CommentRobot().StampComment(*fFile, kCommentMethod, 9)) << "no template, no stamp";
  Store(kCommentTemplate, kCommentTemplateNumber, "Saved by #N on #D\r");
  Store(kCommentMethod, 9, "older text");
  ASSERT_TRUE(CommentRobot().StampComment(*fFile, kCommentMethod, 9));
  ASSERT_TRUE(CommentRobot().StampComment(*fFile, kCommentMethod, 9));
  const std::string text = Read(kCommentMethod, 9);
  EXPECT_EQ(text.find("#N"), std::string::npos) << text;
  EXPECT_EQ(text.find("#D"), std::string::npos) << text;
  const size_t first = text.find("Saved by ");
  ASSERT_EQ(first, 0u) << text;
  // Searching from 1 passes over the stamp already found at 0. After two saves the text is stamp,
  // return, stamp, return, "older text".
  const size_t second = text.find("Saved by ", 1);
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 10), "older text") << "the older lines stay below";
  // The template's own closing return separates the stamps: the first return stands just before
  // the second stamp.
  EXPECT_EQ(text.find('\r'), second - 1);
}

TEST_F(Comments, APaneSavesTheCommentItLeavesAndRestoresTheSelection) {
  Store(kCommentTable, 1, "first table", 3, 7);
  Store(kCommentTable, 2, "second table");
  // The name is length-prefixed: 0x0D is 13, the length of "explo_comment". The literal is split
  // because "e" is a hexadecimal digit and would otherwise be read as part of the escape.
  unsigned char name[] = "\x0D" "explo_comment";
  CommentEditor pane(nullptr, name, nullptr);
  for (int32_t command : {541, 547, int(kCommentInsertUserName), int(kCommentInsertTime)})
    EXPECT_NE(pane.GetCommand(command), nullptr) << "the pane's commands: " << command;
  pane.ShowComment(fFile.get(), kCommentTable, 1, true);
  EXPECT_TRUE(pane.IsShowing(nullptr, kCommentTable, 1));
  EXPECT_EQ(Str(pane.GetEditor()->GetTextBlock(true)), "first table");
  int32_t a = 0, b = 0;
  pane.GetEditor()->GetSelection(&a, &b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 7);
  // The restored selection 3 to 7 is dropped for a caret at the head, so that "new " goes before
  // the old text and not into the middle of it.
  pane.GetEditor()->SetSelection(0, 0);
  const unsigned char added[] = "\x04" "new ";
  pane.GetEditor()->SetTextBytes(added + 1, added[0], 0);
  EXPECT_TRUE(pane.IsModified());
  pane.ShowComment(fFile.get(), kCommentTable, 2, true);
  EXPECT_EQ(Read(kCommentTable, 1), "new first table") << "saved before the next is shown";
  EXPECT_EQ(Str(pane.GetEditor()->GetTextBlock(true)), "second table");
  EXPECT_FALSE(pane.IsModified());

  // With values off, the commands insert the markers themselves, as a template needs. "#N#D" also
  // shows that the caret moves on after each insertion.
  pane.SetInsertValues(false);
  pane.HandleCommand(&pane, kCommentInsertUserName, 0);
  pane.HandleCommand(&pane, kCommentInsertDate, 0);
  EXPECT_EQ(Str(pane.GetEditor()->GetTextBlock(true)).substr(0, 4), "#N#D");
  pane.SetReadOnly(true);
  pane.HandleCommand(&pane, kCommentInsertTime, 0);
  EXPECT_EQ(Str(pane.GetEditor()->GetTextBlock(true)).find("#H"), std::string::npos) << "read-only";
  pane.SetReadOnly(false);
  // Saves the pending edit and detaches the pane; the check after it reads the file and not the
  // editor.
  pane.SaveIfAttached(true);
  EXPECT_FALSE(pane.IsAttached());
  EXPECT_EQ(Read(kCommentTable, 2).substr(0, 4), "#N#D");
}

TEST_F(Comments, TheAreaHookOpensAPaneAndClosesIt) {
  unsigned char name[] = "\x0D" "explo_comment";
  VPlugIn* slot = nullptr;
  TbEventRecord event{};
  AreaCallData data;
  data.event = &event;
  data.name = name;
  // The hook hands the pane over through slot: the opening event fills it and the closing event
  // must set it back to null. The same event record serves both calls, with only its kind changed.
  data.panelSlot = &slot;
  event.what = kAreaInitEvent;
  CommentEditorHook(&slot, &data, 0, &event);
  ASSERT_NE(slot, nullptr);
  auto* pane = dynamic_cast<CommentEditor*>(slot);
  ASSERT_NE(pane, nullptr);
  Store(kCommentForm, 3, "a form's comment");
  pane->ShowComment(fFile.get(), kCommentForm, 3, true);
  ReloadCommentsOf(nullptr, kCommentForm, 3);
  EXPECT_EQ(Str(pane->GetEditor()->GetTextBlock(true)), "a form's comment");
  event.what = kAreaCloseEvent;
  CommentEditorHook(&slot, &data, 0, &event);
  EXPECT_EQ(slot, nullptr);
  ReloadAllComments();  // no pane is left to reload
}

TEST_F(Comments, TheTextMenuOfAPanesTextOffersItsFormatCommands) {
  unsigned char name[] = "\x0D" "explo_comment";
  CommentEditor pane(nullptr, name, nullptr);
  VTextMenu menu(static_cast<VFrame*>(pane.GetEditor()->GetZone()), nullptr, 0, ProgramResourceFile(), 540);
  std::vector<int32_t> commands;
  // Menu items count from 1. One entry in the expected list has command number 0, so it names no
  // command for the pane to answer.
  for (int32_t n = 1; n <= menu.CountItems(); ++n) commands.push_back(menu.GetItem(n)->GetCommandNumber());
  EXPECT_EQ(commands, (std::vector<int32_t>{541, 544, 0, 545, 546, 547}));
  for (int32_t command : {545, 546, 547}) EXPECT_NE(pane.GetCommand(command), nullptr) << "the pane answers " << command;
}
