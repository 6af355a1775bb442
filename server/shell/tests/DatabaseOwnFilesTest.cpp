// The open database's own files against a client's requests, on a real server: no file of the
// database can be written as a plug-in's server file (108) or taken as the journal (111), so the
// next start opens the database as before; and a start that cannot open one of its files names
// the file and what is wrong with it.
#include <filesystem>
#include <fstream>

#include "server/shell/tests/ShellServerFixture.h"

namespace {

Fields FileHead(const std::string& name) {
  Fields f;
  f.Name(name.substr(0, 33), 34).L(int32_t(TbFourCC("TEXT"))).L(int32_t(TbFourCC("PLUG")));
  f.L(int32_t(name.size())).L(2);
  for (char c : name) f.W(int16_t(uint8_t(c)));
  return f.W(0);
}

Fields PascalName(const std::string& name) {
  Fields f;
  const uint8_t n = uint8_t(name.size());
  return f.Put(&n, 1).Bytes(name);
}

class DatabaseOwnFiles : public ShellServerFixture {
 protected:
  void SetUp() override {
    ShellServerFixture::SetUp();
    MakeItemsDatabase();
    std::filesystem::create_directories(folder / "Preferences/Backup");
    std::ofstream(folder / "Preferences/Backup/Backup.xml") << "<PreferencesQ9/>";
  }
};

TEST_F(DatabaseOwnFiles, NoFileOfTheOpenDatabaseIsWrittenOrTakenAsTheJournal) {
  StartServer();
  {
    ShellServerConnection designer(port);
    ASSERT_TRUE(designer.open);
    ASSERT_EQ(designer.Send(kRequestChangeJournal, PascalName("Base.Q9L")).status, 0);
    ASSERT_EQ(designer.Send(kRequestWriteServerFile, FileHead("Notes.txt")).status, 0) << "a file of a plug-in";
    const char* const kOwnFiles[] = {"Base.Q9B", "Base.RSR", "Base.Q9D", "Base.Q9R",
                                     "Base.Q9W", "Base.Q9L", "Preferences/Backup/Backup.xml"};
    for (const char* name : kOwnFiles) {
      ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
      EXPECT_EQ(designer.Send(kRequestWriteServerFile, FileHead(name)).status, kRequestRefused) << name;
      if (std::string(name) != "Base.Q9L")
        EXPECT_EQ(designer.Send(kRequestChangeJournal, PascalName(name)).status, kRequestRefused) << name;
    }
    EXPECT_EQ(designer.Send(kRequestChangeJournal, PascalName("Base.Q9L")).status, 0) << "the journal in use again";
  }
  StopServer(SIGTERM);
  StartServer();
  EXPECT_NE(output.find("journal: " + std::filesystem::canonical(folder.Path()).string() + "/Base.Q9L"),
            std::string::npos)
      << output;
}

TEST_F(DatabaseOwnFiles, AStartThatCannotOpenAFileNamesItAndWhatIsWrong) {
  const std::string resources = std::filesystem::canonical(folder.Path()).string() + "/Base.RSR";
  std::ofstream(resources, std::ios::trunc) << "not a resource file";
  EXPECT_FALSE(LaunchServer());
  EXPECT_NE(output.find(resources + ": the structure's resource file cannot be opened"), std::string::npos)
      << output;
  EXPECT_EQ(output.find("An error occurred. (-"), std::string::npos) << output;
}

}  // namespace
