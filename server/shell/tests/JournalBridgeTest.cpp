// The open journal as the engine bridge reads it in the server: its name and its file while one is
// open, nothing once journaling stops; a buffer too small for the path is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/index/Journal.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

class JournalBridge : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    SetAlertsAllowed(false);
    SetProgramIsServer(true);
    MakeDatabase();
    ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  }
  void TearDown() override {
    OpenJournal(nullptr);
    Close();
    SetProgramIsServer(false);
    ServerShellFixture::TearDown();
  }
  static std::string Of(const VString& v) {
    char c[1024];
    v.ToCString(c, sizeof c, kCharSetUtf8);
    return c;
  }
};

TEST_F(JournalBridge, TheOpenJournalIsNamedAndItsFileGiven) {
  const TbFileSpec spec = SpecOf("Base.journal");
  ASSERT_EQ(OpenJournal(&spec), 0);
  VStr<255> name;
  VEngine::GetJournalName(name);
  EXPECT_EQ(Of(name), "Base.journal");
  std::unique_ptr<VFile> file(VEngine::GetJournalFile());
  ASSERT_NE(file, nullptr);
  VStr<1023> path;
  file->GetFullPath(path);
  EXPECT_EQ(Of(path), folder.Path() + "/Base.journal");
  char small[4] = {'x', 0, 0, 0};
  EngineBlock block;
  block.second = kJournalFileRequest;
  block.third = reinterpret_cast<intptr_t>(small);
  block.fourth = sizeof small;
  VEngine::GetCallBack()(int16_t(-kSelGetJournal), &block);
  EXPECT_EQ(small[0], 'x') << "a path that does not fit is not written";
  OpenJournal(nullptr);
  VEngine::GetJournalName(name);
  EXPECT_EQ(Of(name), "");
  EXPECT_EQ(std::unique_ptr<VFile>(VEngine::GetJournalFile()), nullptr);
  ASSERT_EQ(OpenJournal(&spec), 0);
  SetProgramIsServer(false);
  VEngine::GetJournalName(name);
  EXPECT_EQ(Of(name), "") << "the client has no journal to name";
  SetProgramIsServer(true);
}

// A plug-in's journal by name: a new one made beside the database, an existing one opened, each
// used from then on; a name that leaves the folder, names the data file, or asks to make what exists
// (or to open what does not) changes nothing.
TEST_F(JournalBridge, AJournalNamedIsOpenedOrMadeOnlyInTheDatabasesFolder) {
  const auto named = [](const char* name) {
    VStr<255> text;
    text.FromCString(name, kCharSetUtf8);
    return text;
  };
  const auto inUse = [] {
    const JournalState journal = CurrentJournalState();
    return journal.inUse ? journal.path : std::string();
  };
  VEngine::CreateJournalNamed(named("New.journal"));
  EXPECT_EQ(inUse(), folder.Path() + "/New.journal");
  OpenJournal(nullptr);
  VEngine::OpenJournalNamed(named("New.journal"));
  EXPECT_EQ(inUse(), folder.Path() + "/New.journal") << "an existing journal opened";
  for (const char* refused : {"../Outside.journal", "/tmp/Elsewhere.journal", "Base.Q9D", "Missing.journal"}) {
    VEngine::OpenJournalNamed(named(refused));
    EXPECT_EQ(inUse(), folder.Path() + "/New.journal") << refused;
  }
  VEngine::CreateJournalNamed(named("New.journal"));
  EXPECT_EQ(inUse(), folder.Path() + "/New.journal") << "making what exists changes nothing";
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/../Outside.journal"));
}

}  // namespace
