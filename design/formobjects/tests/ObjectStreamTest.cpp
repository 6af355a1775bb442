// The layout objects' chunks: every kind written, read back and written again gives the same bytes;
// the rules of reading (short chunks, the other byte order, attribute chunks shared by neighbours).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "design/formobjects/ObjectStream.h"

namespace {

// Owns the objects added by hand as well as those Read appends through first and last.
struct Chain {
  LayoutObject* first = nullptr;
  LayoutObject* last = nullptr;
  ~Chain() { DeleteChain(first); }
  void Add(LayoutObject* o) { AppendToChain(first, last, o, nullptr); }
};

std::vector<uint8_t> Write(const LayoutObject* first) {
  ChunkWriter w;
  ObjectWriteContext c(w);
  // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. After a
  // failure the bytes written so far are still returned.
  EXPECT_EQ(WriteObjectChain(c, first), 0);
  return w.Bytes();
}

int32_t Read(const std::vector<uint8_t>& bytes, Chain& chain, bool swap = false) {
  ChunkCursor cursor(bytes.data(), int32_t(bytes.size()), swap);
  // One context serves the whole stream, because an object may rest on an attribute chunk that was
  // written for a neighbour before it.
  ObjectLoadContext c;
  // The byte order is given twice, to the cursor that walks the chunk headers and to the context
  // the objects are read with. The two must agree.
  c.swap = swap;
  c.cursor = &cursor;
  ChunkHeader chunk;
  int32_t err = 0;
  while (err >= 0 && cursor.Next(chunk)) err = ReadStreamChunk(c, chunk, chain.first, chain.last, nullptr);
  // Only a negative result stops the loop and counts as an error. A positive one lets reading go
  // on and is reported as 0.
  return err < 0 ? err : 0;
}

// Lists the top level only: a group adds one entry and its members none.
std::vector<int> Kinds(const LayoutObject* first) {
  std::vector<int> kinds;
  for (const LayoutObject* o = first; o; o = o->next) kinds.push_back(o->GetKind());
  return kinds;
}

// One object of every kind, each with fields away from their defaults.
void FillEveryKind(Chain& chain) {
  // The order matters: FieldsSurviveTheirChunks finds the objects by place, such as 4 for the
  // matrix and 9 for the group. Another object belongs at the end, and the count of 13 there must
  // follow.
  auto* r = new RectObject;
  r->bounds = {10, 20, 30, 40};
  r->name = "Frame";
  r->lineWidth = 3;
  r->foreColor = 0x112233;
  r->borderStyle = 2;
  r->layer = 4;
  r->themes = {470, 475, 481};
  chain.Add(r);
  auto* rr = new RoundRectObject;
  rr->bounds = {1, 2, 3, 4};
  rr->lineWidth = 3;
  rr->foreColor = 0x112233;
  chain.Add(rr);
  auto* ov = new OvalObject;
  ov->bounds = {5, 6, 70, 80};
  ov->fillPattern[3] = 0x55;
  chain.Add(ov);
  auto* ln = new LineObject;
  ln->bounds = {9, 9, 90, 9};
  ln->hairline = true;
  chain.Add(ln);
  auto* m = new MatrixObject;
  m->bounds = {100, 100, 200, 300};
  m->rows = 4;
  m->columns = 5;
  chain.Add(m);
  auto* p = new ImageObject;
  p->bounds = {0, 0, 32, 32};
  p->picture = {0, 12, 0, 0, 0, 0, 0, 32, 0, 32, 1, 2, 3};
  p->pictureFormat = 2;
  p->name = "Logo";
  chain.Add(p);
  auto* lp = new LibraryImageObject;
  lp->libraryName = "Arrow";
  lp->libraryNumber = 7;
  lp->transparent = true;
  chain.Add(lp);
  auto* t = new TextObject;
  t->bounds = {14, 12, 30, 92};
  t->text = "Customer name";
  t->font = FontAttributes{3, 12, 1, 1, -1, 0};
  t->resizing = 5;
  chain.Add(t);
  auto* gb = new GroupBoxObj;
  gb->text = "Address";
  gb->font = FontAttributes{3, 12, 1, 1, 4, 17};
  chain.Add(gb);
  auto* g = new GroupObject;
  auto* m1 = new OvalObject;
  m1->bounds = {50, 50, 60, 60};
  auto* m2 = new FieldObject;
  m2->bounds = {70, 50, 90, 150};
  m2->fieldNumber = 2;
  m2->tableNumber = 1;
  AppendToChain(g->firstMember, g->lastMember, m1, g);
  AppendToChain(g->firstMember, g->lastMember, m2, g);
  // Computed once both members are in, giving {50, 50, 90, 150}, the smallest rectangle around the
  // two.
  g->ComputeBounds();
  g->name = "Both";
  chain.Add(g);
  auto* s = new SubFormObject;
  // Called before the fields below are set, so that its starting values cannot replace them.
  s->InitNew();
  s->tableNumber = -2;
  s->listFormName = "Orders Rows";
  s->bounds = {184, 12, 264, 360};
  chain.Add(s);
  auto* f = new FieldObject;
  f->bounds = {12, 100, 32, 300};
  f->fieldNumber = 3;
  f->tableNumber = 1;
  f->format = "###";
  f->objectMethod = 12;
  f->events[0] = 0x1234;
  // Only the top bit is set, so a value cut to fewer bits on the way would come back as 0.
  f->events[1] = 0x80000000u;
  f->hasStoredEvents = true;
  f->foreColor = 0xFF0000;
  f->flags[kObjectFlagVerticalBar] = true;
  f->keyboardLayout = 9;
  f->entryControls = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  // Ten values are given and zeros fill the rest up to 60. The test below expects all 60 back, so
  // trailing zeros must not be dropped.
  f->entryControls.resize(60, 0);
  chain.Add(f);
  auto* v = new VarObject;
  v->bounds = {278, 12, 298, 92};
  v->variableName = "bOK";
  v->objectType = 28;
  v->format = "OK";
  v->shortcutKey = 13;
  v->dataType = 2;
  v->hasStoredEvents = true;
  v->choiceData = {'#', 'R', 'T', 'S', 1, 0, 2, 'a', 'b'};
  chain.Add(v);
}

}  // namespace

// Comparing bytes covers whatever the writer stores without naming each field. A value lost in the
// first writing would still give equal bytes, so the next test looks at single fields.
TEST(ObjectStream, EveryKindWrittenAndReadBackGivesTheSameBytes) {
  Chain made;
  FillEveryKind(made);
  const std::vector<uint8_t> once = Write(made.first);
  Chain read;
  // Stops the test on failure, since a half-read chain would only produce misleading differences
  // below.
  ASSERT_EQ(Read(once, read), 0);
  EXPECT_EQ(Kinds(read.first), Kinds(made.first));
  const std::vector<uint8_t> twice = Write(read.first);
  EXPECT_EQ(once, twice);
}

TEST(ObjectStream, FieldsSurviveTheirChunks) {
  Chain made;
  FillEveryKind(made);
  Chain read;
  ASSERT_EQ(Read(Write(made.first), read), 0);
  std::vector<LayoutObject*> objects;
  for (LayoutObject* o = read.first; o; o = o->next) objects.push_back(o);
  // The group's two members are not counted. The check must hold before the places up to 12 are
  // used.
  ASSERT_EQ(objects.size(), 13u);
  auto* r = static_cast<RectObject*>(objects[0]);
  EXPECT_EQ(r->name, "Frame");
  EXPECT_EQ(r->lineWidth, 3);
  EXPECT_EQ(r->foreColor, 0x112233);
  EXPECT_EQ(r->layer, 4);
  EXPECT_EQ(r->themes, (std::vector<int32_t>{470, 475, 481}));
  auto* m = static_cast<MatrixObject*>(objects[4]);
  EXPECT_EQ(m->rows, 4);
  EXPECT_EQ(m->columns, 5);
  auto* t = static_cast<TextObject*>(objects[7]);
  EXPECT_EQ(t->text, "Customer name");
  EXPECT_EQ(t->font.size, 12);
  auto* g = objects[9];
  ASSERT_TRUE(g->IsGroup());
  ASSERT_NE(g->firstMember, nullptr);
  // Members must be tied to the newly read group, as the original one belongs to the other chain.
  EXPECT_EQ(g->firstMember->group, g);
  EXPECT_EQ(g->lastMember->GetKind(), kKindField);
  auto* s = static_cast<SubFormObject*>(objects[10]);
  EXPECT_EQ(s->listFormName, "Orders Rows");
  EXPECT_EQ(s->tableNumber, -2);
  EXPECT_EQ(s->actionCode, 12);
  auto* f = static_cast<FieldObject*>(objects[11]);
  EXPECT_EQ(f->format, "###");
  EXPECT_EQ(f->events[1], 0x80000000u);
  EXPECT_EQ(f->foreColor, 0xFF0000);
  EXPECT_EQ(f->entryControls.size(), 60u);
  // The library image earlier in the chain is transparent and the field is not, so the setting
  // must not carry over between objects.
  EXPECT_FALSE(f->transparent);
  auto* v = static_cast<VarObject*>(objects[12]);
  EXPECT_EQ(v->variableName, "bOK");
  // The kind follows from objectType, so 14 shows that a type of that kind was read back, here
  // from 28.
  EXPECT_EQ(v->GetKind(), 14);
  EXPECT_EQ(v->choiceData.size(), 9u);
}

TEST(ObjectStream, NeighboursWithTheSameDrawingShareOneDrawChunk) {
  Chain made;
  for (int i = 0; i < 2; ++i) {
    auto* r = new RectObject;
    r->lineWidth = 2;
    made.Add(r);
  }
  const std::vector<uint8_t> bytes = Write(made.first);
  // Counted in the bytes, because the objects read back would look alike with one chunk or with
  // two.
  int draws = 0;
  ChunkCursor cursor(bytes.data(), int32_t(bytes.size()), false);
  for (ChunkHeader h; cursor.Next(h);) draws += h.id == int32_t(TbFourCC("DRAW"));
  EXPECT_EQ(draws, 1);
}

TEST(ObjectStream, AShortChunkLeavesTheLaterFieldsAsTheyWere) {
  ChunkWriter w;
  w.Begin(TbFourCC("RECT"));
  ChunkFields f = w.Fields();
  TbRect b{1, 2, 3, 4};
  // The operators only chain the calls, so that a word that fails stops those after it. The result
  // itself is not needed.
  f.Word(b.top) && f.Word(b.left) && f.Word(b.bottom) && f.Word(b.right);
  w.End();
  Chain read;
  ASSERT_EQ(Read(w.Bytes(), read), 0);
  ASSERT_NE(read.first, nullptr);
  // The right edge is the last word in the chunk. What would follow it keeps the values of a new
  // object.
  EXPECT_EQ(read.first->bounds.right, 4);
  EXPECT_TRUE(read.first->name.empty());
  EXPECT_EQ(read.first->lookNumber, 0);
  EXPECT_EQ(read.first->layer, 0);
}

TEST(ObjectStream, TheOtherByteOrderReadsTheSameObject) {
  // A rectangle chunk written by a big-endian machine: identifier, length and words reversed.
  const uint8_t bytes[] = {'R', 'E', 'C', 'T', 0, 0, 0, 14, 0, 10, 0, 20, 0, 30, 0, 40, 5, 'B', 'o', 'x', 'e', 's'};
  Chain read;
  // The length of 14 is four words of two bytes, the length byte 5 and the five letters: 8 + 1 +
  // 5. Only the numbers are turned, and the name is read in the order it has.
  ASSERT_EQ(Read(std::vector<uint8_t>(std::begin(bytes), std::end(bytes)), read, true), 0);
  ASSERT_NE(read.first, nullptr);
  EXPECT_EQ(read.first->GetKind(), kKindRect);
  EXPECT_EQ(read.first->bounds.left, 20);
  EXPECT_EQ(read.first->bounds.right, 40);
  EXPECT_EQ(read.first->name, "Boxes");
}

TEST(ObjectStream, ReadingRulesOfTheKinds) {
  struct Case {
    const char* what;
    int16_t actionCode;
    uint8_t stored;
    int16_t expected;
  };
  // A subform's action codes other than 0, 12 and 30 read back as 12.
  for (const Case& c : {Case{"kept", 30, 30, 30}, Case{"odd", 5, 5, 12}, Case{"none", 0, 0, 0}}) {
    SubFormObject s;
    s.InitNew();
    s.actionCode = c.stored;
    ChunkWriter w;
    ObjectWriteContext context(w);
    // The object writes itself here without a chain around it, and what it wrote is read as a
    // stream of one object.
    s.WriteChunk(context);
    Chain read;
    ASSERT_EQ(Read(w.Bytes(), read), 0) << c.what;
    EXPECT_EQ(static_cast<SubFormObject*>(read.first)->actionCode, c.expected) << c.what;
  }
  // A variable's name of two characters is stored in 8 bytes behind its length byte.
  VarObject v;
  v.variableName = "vA";
  ChunkWriter w;
  ObjectWriteContext context(w);
  v.WriteChunk(context);
  const std::vector<uint8_t>& b = w.Bytes();
  ChunkCursor cursor(b.data(), int32_t(b.size()), false);
  ChunkHeader h;
  // Skips any chunks written ahead of the variable's own. If none matches, h keeps the last header
  // seen and the check below fails.
  while (cursor.Next(h) && h.id != int32_t(TbFourCC("VAR "))) {
  }
  ASSERT_EQ(h.id, int32_t(TbFourCC("VAR ")));
  EXPECT_EQ(h.data[16 + 2], 8);  // behind the head and the empty format padded to two bytes
  // Inside those 8 bytes the name has a length byte of its own, 2 for "vA".
  EXPECT_EQ(h.data[16 + 3], 2);
}

TEST(ObjectStream, AKindNoReaderKnowsIsNoObject) {
  ChunkWriter w;
  // An unknown identifier is no error: reading returns 0 and adds nothing, so such a chunk does
  // not stop a stream.
  w.Chunk(TbFourCC("ZZZZ"), {1, 2, 3});
  Chain read;
  EXPECT_EQ(Read(w.Bytes(), read), 0);
  EXPECT_EQ(read.first, nullptr);
  // Asks the factory directly: for an identifier it does not know it returns null.
  EXPECT_EQ(NewObjectOfChunk(TbFourCC("ZZZZ"), nullptr), nullptr);
}

// A plug-in area's advanced properties are its plug-in's bytes: kept as stored whatever their size,
// never turned around as a string list would be.
TEST(ObjectStream, APlugInAreasBlockIsReadBackAsItWasWritten) {
  // One block has an odd length of 3 and the other 12 bytes, so neither the size nor the start of
  // a block may decide how it is treated.
  const std::vector<std::vector<uint8_t>> blocks = {{1, 2, 3}, {'Q', 'R', '0', '1', 0, 0, 0, 3, 9, 8, 7, 6}};
  for (const std::vector<uint8_t>& block : blocks) {
    Chain made;
    auto* area = new VarObject;
    area->bounds = {10, 10, 110, 310};
    area->variableName = "vReport";
    // Type 11 is what makes the variable a plug-in area, and so its choiceData a block to be kept
    // as it is.
    area->objectType = 11;
    area->format = "QuickReport";
    area->choiceData = block;
    made.Add(area);
    Chain read;
    ASSERT_EQ(Read(Write(made.first), read), 0);
    ASSERT_NE(read.first, nullptr);
    ASSERT_TRUE(read.first->IsVariable());
    const auto* kept = static_cast<VarObject*>(read.first);
    EXPECT_EQ(kept->format, "QuickReport");
    EXPECT_EQ(kept->choiceData, block) << block.size();
  }
}
