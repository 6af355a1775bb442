// A plug-in's tables, fields and relations of a structure file through the real call-back entry
// (selectors 349 to 352), on the open structure and on another structure file the toolbox opened
// for it; refusals leave the records as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "design/structure/StructureHooks.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/tests/StructureFixture.h"
#include "language/callback/CallBackHooks.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/TableDescriptors.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VDesignResFile.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"

namespace {

// Sends filled EngineBlocks through DispatchEngineCallBack to add tables, fields and relations to
// a structure file, then reads the records back through the structure's accessors. The file's
// reference number travels in the block's table member, and answers return in the same block. Work
// is built up in a fixed order, since later calls name earlier results by number: tables, their
// fields, relations, and last the check pass that marks relation targets. Two further tests reach
// the same records through VDesignResFile and through a loaded plug-in library.
class StructureFileSelectors : public StructureFixture {
 protected:
  void SetUp() override {
    StructureFixture::SetUp();
    InstallCallBackHooks();
    InstallStructureHooks();
  }
  void TearDown() override {
    // Some tests register the open structure's file by pointer; it is unregistered before the base
    // fixture takes its own state down.
    SetStructurePseudoResFile(nullptr);
    StructureFixture::TearDown();
  }
  static EngineBlock Block(int16_t file, const std::string& name = {}) {
    EngineBlock block;
    block.table = file;
    // The name is stored with a length byte and no closing zero, so it must fit 255 characters.
    // The default empty name gives length 0, which the relation and check calls pass.
    block.text[0] = uint8_t(name.size());
    std::memcpy(block.text + 1, name.data(), name.size());
    return block;
  }
  // A table by 349 as a plug-in asks for it: its number, or the error negated below -1000.
  int16_t AddTable(int16_t file, const std::string& name, int16_t left = 10, int16_t top = 20, uint8_t invisible = 0,
                   uint8_t notSecured = 0) {
    EngineBlock block = Block(file, name);
    block.flag = invisible;
    block.secondFlag = notSecured;
    block.first = left;
    block.second = top;
    DispatchEngineCallBack(kSelAddStructureTable, &block);
    // The table member held the file number on the way in and holds the new table's number on the
    // way out. Error and number share one return value without clashing in these tests: table
    // numbers end at 254, while the refusal of one more is 4001.
    return block.error ? block.error : block.table;
  }
  // The field member carries the table number in and the new field's number out, so the whole
  // block is returned for callers that need both error and number. A subtable of 0 adds to the
  // table itself; 2 adds to the subtable held by its field 2.
  EngineBlock AddField(int16_t file, int16_t table, const std::string& name, intptr_t type, intptr_t subtable = 0) {
    EngineBlock block = Block(file, name);
    block.field = table;
    block.first = type;
    block.second = subtable;
    DispatchEngineCallBack(kSelAddStructureField, &block);
    return block;
  }
  // The numbers stay as wide as a pointer up to the block, so that a value such as 70000 reaches
  // the selector uncut.
  int16_t Relate(int16_t file, intptr_t table, intptr_t field, intptr_t related, intptr_t relatedField) {
    EngineBlock block = Block(file);
    block.first = table;
    block.second = field;
    block.third = related;
    block.fourth = relatedField;
    DispatchEngineCallBack(kSelChangeStructureTables, &block);
    return block.error;
  }
  int16_t Check(int16_t file) {
    EngineBlock block = Block(file);
    DispatchEngineCallBack(kSelCheckStructureFile, &block);
    return block.error;
  }
  int16_t File() const { return structure.File(); }
  static VText Text(const char* text) {
    VText t;
    t.FromCString(text, kCharSetUtf8);
    return t;
  }
};

TEST_F(StructureFileSelectors, ATableTakesItsNameBoxAndMarksAndComesBackNumbered) {
  EXPECT_EQ(AddTable(File(), "Customers", 40, 30), 1);
  EXPECT_EQ(AddTable(File(), "Hidden", 300, 30, 1, 1), 2);
  EXPECT_EQ(StructureTableTotal(), 2);
  unsigned char name[32];
  TableNameOf(2, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Hidden");
  EXPECT_EQ(TableEntryByte(1, kEntryInvisible), 0);
  EXPECT_EQ(TableEntryByte(2, kEntryInvisible), 1);
  EXPECT_EQ(TableEntryByte(1, kEntryDeletionNotSecured), 0);
  EXPECT_EQ(TableEntryByte(2, kEntryDeletionNotSecured), 1);
  const TbRect box = DescriptorBox(GetTableDescriptor(1));
  EXPECT_EQ(box.left, 40);
  EXPECT_EQ(box.top, 30);
  EXPECT_EQ(DescriptorFieldCount(GetTableDescriptor(1)), 0) << "an empty field list";

  struct Case {
    const char* why;
    int16_t file;
    std::string name;
    // Wider than a coordinate on purpose: cut to 16 bits, 70000 would become 4464 and pass for an
    // ordinary position.
    intptr_t left;
    int16_t expected;
  };
  const Case refused[] = {
      {"an empty name", File(), "", 10, kBadParameterBlock},
      {"a position past 16 bits", File(), "Far", 70000, kBadParameterBlock},
      {"no such file", 999, "Lost", 10, kPseudoResNoFile},
  };
  for (const Case& c : refused) {
    EngineBlock block = Block(c.file, c.name);
    block.first = c.left;
    DispatchEngineCallBack(kSelAddStructureTable, &block);
    EXPECT_EQ(block.error, c.expected) << c.why;
    // A refusal must leave no half-made table behind, so the total stays at the two made above.
    EXPECT_EQ(StructureTableTotal(), 2) << c.why;
  }
  EXPECT_EQ(CurPseudoResFile(), File()) << "the current file put back";
}

TEST_F(StructureFileSelectors, TheTwoHundredFiftyFifthTableIsRefused) {
  // The loop stops at the first wrong answer, because the numbers after it would be off as well.
  // Table 254 is the last one accepted.
  for (int16_t t = 1; t <= 254; ++t) ASSERT_EQ(AddTable(File(), "T" + std::to_string(t)), t);
  EXPECT_EQ(AddTable(File(), "OneTooMany"), 4001);
  EXPECT_EQ(StructureTableTotal(), 254);
}

TEST_F(StructureFileSelectors, AFieldGoesIntoATableOrASubtableAndComesBackNumbered) {
  const int16_t table = AddTable(File(), "Orders");
  EngineBlock name = AddField(File(), table, "Label", kFieldAlpha);
  ASSERT_EQ(name.error, 0);
  EXPECT_EQ(name.field, 1);
  EngineBlock lines = AddField(File(), table, "Lines", kFieldSubtable);
  ASSERT_EQ(lines.error, 0);
  EXPECT_EQ(lines.field, 2);
  // The 2 is the number the subtable field has just received. Numbering starts again inside the
  // subtable, so Amount is field 1 there and the parent's count stays at 2.
  EngineBlock amount = AddField(File(), table, "Amount", kFieldReal, 2);
  ASSERT_EQ(amount.error, 0);
  EXPECT_EQ(amount.field, 1) << "the subtable's first field";
  TbHandle d = GetTableDescriptor(table);
  EXPECT_EQ(FieldType(d, 1), kFieldAlpha);
  // AddField passes no length, so 20 is what an alpha field gets when none is asked for.
  EXPECT_EQ(FieldWord(d, 1, kFieldEntryAlphaLength), 20);
  EXPECT_EQ(DescriptorFieldCount(d), 2);
  TbHandle sub = DescriptorSubtable(d, 2);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(FieldType(sub, 1), kFieldReal);

  struct Case {
    const char* why;
    int16_t table;
    std::string name;
    // Kept wide so that 256 + kFieldLong arrives whole; its low byte alone would be the valid type
    // kFieldLong.
    intptr_t type;
    intptr_t subtable;
    int16_t expected;
  };
  const Case refused[] = {
      {"no such table", 5, "X", kFieldLong, 0, 4001},
      {"table 0", 0, "X", kFieldLong, 0, 4001},
      {"field 1 holds no subtable", table, "X", kFieldLong, 1, 4002},
      {"an unknown type", table, "X", 5, 0, kBadParameterBlock},
      {"a type past a byte", table, "X", 256 + kFieldLong, 0, kBadParameterBlock},
      {"an empty name", table, "", kFieldLong, 0, kBadParameterBlock},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(AddField(File(), c.table, c.name, c.type, c.subtable).error, c.expected) << c.why;
    EXPECT_EQ(DescriptorFieldCount(d), 2) << c.why;
  }
}

TEST_F(StructureFileSelectors, ARelationIsCheckedThenThePassMarksItsTarget) {
  const int16_t one = AddTable(File(), "One"), many = AddTable(File(), "Many");
  ASSERT_EQ(AddField(File(), one, "Key", kFieldLong).error, 0);
  ASSERT_EQ(AddField(File(), many, "Note", kFieldText).error, 0);
  ASSERT_EQ(AddField(File(), many, "OneKey", kFieldLong).error, 0);
  struct Case {
    const char* why;
    intptr_t table, field, related, relatedField;
    int16_t expected;
  };
  const Case cases[] = {
      {"a table outside the list", many, 2, 3, 1, 4001},
      {"table 0", 0, 2, one, 1, 4001},
      {"a table past 16 bits", 70000, 2, one, 1, 4001},
      {"a text cannot be related", many, 1, one, 1, 4003},
      {"a field outside the table", many, 9, one, 1, 4003},
      {"a long to a long", many, 2, one, 1, 0},
  };
  // The one valid relation comes last in the table, after the refusals, so what is checked below
  // comes from that call alone.
  for (const Case& c : cases) EXPECT_EQ(Relate(File(), c.table, c.field, c.related, c.relatedField), c.expected) << c.why;
  TbHandle target = GetTableDescriptor(one);
  // Making the relation writes the source field's entry; the flag on the target field waits for
  // the check pass.
  EXPECT_FALSE(FieldFlagsOf(target, 1) & kFlagRelationTarget) << "not marked before the pass";
  EXPECT_EQ(Check(File()), 0);
  EXPECT_TRUE(FieldFlagsOf(target, 1) & kFlagRelationTarget) << "the pass marks the target";
  EXPECT_EQ(FieldWord(GetTableDescriptor(many), 2, kFieldEntryRelatedTable), one);
}

TEST_F(StructureFileSelectors, ThePassAnswersWhatIsDamagedAndChangesNothing) {
  const int16_t one = AddTable(File(), "One"), many = AddTable(File(), "Many");
  ASSERT_EQ(AddField(File(), one, "Key", kFieldLong).error, 0);
  ASSERT_EQ(AddField(File(), many, "OneKey", kFieldLong).error, 0);
  ASSERT_EQ(Relate(File(), many, 1, one, 1), 0);
  // The structure has to pass once while sound: that sets the target's mark, and it shows that a
  // later error comes from the damage and not from the setup.
  ASSERT_EQ(Check(File()), 0);
  TbHandle d = GetTableDescriptor(many);
  struct Case {
    const char* why;
    // Each function alters the definition's bytes in place without resizing it. The last one
    // writes 40 over the leading field count of a definition that holds a single field.
    void (*damage)(TbHandle many);
    int16_t expected;
  };
  const Case cases[] = {
      {"a relation to a field that is not there",
       [](TbHandle m) { SetFieldWord(m, 1, kFieldEntryRelatedField, 7); }, 4001},
      {"a relation to a table that is not there",
       [](TbHandle m) { SetFieldWord(m, 1, kFieldEntryRelatedTable, 9); }, 4001},
      {"a field count beyond the definition's bytes",
       [](TbHandle m) { int16_t n = 40; std::memcpy(*m, &n, 2); }, 4001},
  };
  for (const Case& c : cases) {
    // Two copies are taken: the sound bytes, put back at the end so that the next case starts
    // undamaged, and the damaged ones, which must be identical after the check because the pass
    // reports damage without repairing it.
    const std::string kept(*d, size_t(TbGetHandleSize(d)));
    c.damage(d);
    const std::string damaged(*d, size_t(TbGetHandleSize(d)));
    EXPECT_EQ(Check(File()), c.expected) << c.why;
    EXPECT_EQ(std::string(*d, size_t(TbGetHandleSize(d))), damaged) << c.why << ": nothing changed";
    std::memcpy(*d, kept.data(), kept.size());
  }
  // Three failing passes have run since the mark was set, and none of them cleared it.
  EXPECT_TRUE(FieldFlagsOf(GetTableDescriptor(one), 1) & kFlagRelationTarget) << "the marks of the sound pass kept";

  // A missing definition and a file without a structure head.
  int16_t id = TableEntryWord(many, kEntryDescriptorId);
  // The shifted id leads to no definition. The descriptors looked up earlier are forgotten too, so
  // that the check cannot be met from them.
  SetTableEntryWord(many, kEntryDescriptorId, int16_t(id + 100));
  ForgetTableDescriptors();
  EXPECT_EQ(Check(File()), -192);
  SetTableEntryWord(many, kEntryDescriptorId, id);
  // With the id back the same file passes, so -192 came from the id alone.
  EXPECT_EQ(Check(File()), 0);
}

// Another structure file, made and opened through the toolbox's design resource file, changes
// while the open structure's tables stay as they were.
TEST_F(StructureFileSelectors, AnotherStructureFileChangesAloneAndKeepsItsTablesWhenReopened) {
  AddTable(File(), "Open");
  ASSERT_EQ(AddField(File(), 1, "Id", kFieldLong).error, 0);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(File()));
  // Kept for comparison after the other file's changes: the same handle then shows that the open
  // structure's descriptor was not replaced.
  TbHandle openTable = GetTableDescriptor(1);
  const std::string path = structure.Folder() / "other.q9b";
  {
    // The inner block ends this object before the same path is opened again below, so the second
    // half reads the tables from a new opening.
    VDesignResFile other(path.c_str(), true);
    ASSERT_TRUE(other.IsOpen());
    UsePseudoResFile(File());  // a new file becomes current; the open structure is again
    int16_t table = 0;
    EXPECT_EQ(other.CreateTable(Text("Parts"), 0, 0, 10, 10, &table), -192) << "no structure head yet";
    ASSERT_TRUE(InitEmptyStructure(other.GetPseudoResFile()));
    // The same call succeeds once the head exists and answers number 1, so the refused attempt
    // left no table behind.
    ASSERT_EQ(other.CreateTable(Text("Parts"), 0, 0, 10, 10, &table), 0);
    EXPECT_EQ(table, 1);
    ASSERT_EQ(other.CreateTable(Text("Makers"), 0, 0, 300, 10, &table), 0);
    EXPECT_EQ(table, 2);
    int16_t field = 0;
    ASSERT_EQ(other.CreateField(Text("Maker"), 1, 0, kFieldLong, &field), 0);
    EXPECT_EQ(field, 1);
    ASSERT_EQ(other.CreateField(Text("Code"), 2, 0, kFieldLong, &field), 0);
    EXPECT_EQ(other.CreateField(Text("X"), 3, 0, kFieldLong, &field), 4001);
    // The arguments relate field 1 of table 1 to field 1 of table 2. The answer is an error code,
    // so false means success, and the target's mark comes from the update on the next line.
    EXPECT_FALSE(other.CreateRelation(1, 1, 2, 1, 0)) << "no error";
    other.UpdateStructureRelations();
    // The calls on the other file must put the open structure back as the current file.
    EXPECT_EQ(CurPseudoResFile(), File());
  }
  EXPECT_EQ(DescriptorTableCount(), 1) << "the open structure's tables";
  EXPECT_EQ(GetTableDescriptor(1), openTable);
  EXPECT_EQ(StructureTableTotal(), 1);

  const int16_t reopened = OpenPseudoResFileByPath(path.c_str());
  ASSERT_GT(reopened, 0);
  // StructureTableTotal and the entry readers take no file and go by the current one: the same
  // call gave 1 before this switch and gives 2 after it.
  UsePseudoResFile(reopened);
  EXPECT_EQ(StructureTableTotal(), 2);
  unsigned char name[32];
  TableNameOf(2, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Makers");
  // The definitions are fetched from the current file by the ids in its table entries, since
  // GetTableDescriptor serves the open structure in this test.
  TbHandle makers = GetPseudoResource(kStructureDescriptorType, TableEntryWord(2, kEntryDescriptorId), true);
  TbHandle parts = GetPseudoResource(kStructureDescriptorType, TableEntryWord(1, kEntryDescriptorId), true);
  ASSERT_NE(makers, nullptr);
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(FieldWord(parts, 1, kFieldEntryRelatedTable), 2);
  EXPECT_TRUE(FieldFlagsOf(makers, 1) & kFlagRelationTarget) << "the pass marked the target in that file";
  EXPECT_EQ(Check(reopened), 0);
  ClosePseudoResFile(reopened, false);
  UsePseudoResFile(File());
}

// A plug-in library built by the tests, calling through the entry it is handed.
TEST_F(StructureFileSelectors, APluginAddsARelatedTableToTheOpenStructure) {
  ASSERT_EQ(AddTable(File(), "People"), 1);
  ASSERT_EQ(AddField(File(), 1, "Id", kFieldLong).error, 0);
  // The plug-in is handed no file number; registering the file lets it ask for the open structure,
  // which the first answer confirms.
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(File()));
  HMODULE plugin = LoadLibraryA(Q9_TEST_PLUGINS "StructureFilePlugin.so");
  ASSERT_NE(plugin, nullptr);
  using Run = void (*)(void (*)(int16_t, EngineBlock*), int32_t*);
  auto run = reinterpret_cast<Run>(GetProcAddress(plugin, "RunStructureSelectors"));
  ASSERT_NE(run, nullptr);
  int32_t answers[6] = {};
  run(VEngine::GetCallBack(), answers);
  // The library can go before its results are examined, as the answers lie in the test's own
  // array.
  EXPECT_TRUE(FreeLibrary(plugin));
  EXPECT_EQ(answers[0], File()) << "the open structure's file";
  EXPECT_EQ(answers[1], 2) << "the new table";
  EXPECT_EQ(answers[2], 1) << "its field";
  EXPECT_EQ(answers[3], 0) << "the relation";
  EXPECT_EQ(answers[4], 0) << "the check";
  EXPECT_EQ(answers[5], 4001) << "a table past 16 bits";
  // The count goes from 1 to 2 without the test reloading anything, so the call-back itself must
  // bring the open structure's descriptors up to date.
  EXPECT_EQ(DescriptorTableCount(), 2) << "the open structure's tables know the new one";
  EXPECT_EQ(FieldWord(GetTableDescriptor(2), 1, kFieldEntryRelatedTable), 1);
  EXPECT_TRUE(FieldFlagsOf(GetTableDescriptor(1), 1) & kFlagRelationTarget);
}

}  // namespace
