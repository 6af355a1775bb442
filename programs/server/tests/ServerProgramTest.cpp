// Q9Server as it is run: the demo database made on the first run and opened on the next, a database
// named on the command line, files that are no database or damaged, and a data file of the other
// byte order, each read from the program's lines, its exit status and the files it leaves.
#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/ProgramRun.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/DataFile.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileLayout.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "server/index/CacheAllocation.h"
#include "server/index/CacheWriter.h"
#include "tests/DemoOnItsOwnPort.h"
#include "tests/TempFolder.h"

namespace {

using Records = std::vector<std::vector<std::vector<uint8_t>>>;  // by table, by record number

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TbFileSpec SpecOf(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

// Every record of every table, read with the data engine from the file the server left.
// The records as the data file stores them: the record form's defaults hold a record's packed
// contents as they are, with no structure needed to read them.
Records ReadRecords(const std::string& dataFile) {
  Records records;
  const RecordFormServices form = Installed<RecordFormServices>();
  InstallHook<RecordFormServices>(RecordFormServices{});
  if (OpenDataFile(SpecOf(dataFile), true) == 0) {
    for (int16_t t = 1; t <= TableCount(); ++t) {
      records.emplace_back();
      for (int32_t r = 0; r < DirectoryEntry(t)->slots; ++r) {
        if (!EngineLoadCurrentRecord(r, t, false, false)) continue;
        TbHandle data = TableState(t)->recordData;
        records.back().emplace_back(*data, *data + TbGetHandleSize(data));
        ReleaseCurrentRecord(t);
      }
    }
    CloseDataFile();
  }
  InstallHook<RecordFormServices>(form);
  return records;
}

bool Holds(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// The whole file written again in the other byte order: the header, the segment table, the
// bitmap's page table, the directory, the page directories and the address pages.
void ConvertToOtherByteOrder(const std::string& dataFile) {
  ASSERT_TRUE(AllocateCache(false, kNewDatabaseCacheSize)) << "the address pages are loaded into the cache";
  ASSERT_EQ(OpenDataFile(SpecOf(dataFile), false), 0);
  for (int16_t t = 1; t <= TableCount(); ++t) {
    Runtime(t)->pageDirectoryChanged = DirectoryEntry(t)->pageCount > 0;
    for (int32_t page = 0; page < DirectoryEntry(t)->pageCount; ++page) {
      int32_t size = 0;
      GetRecordAddress(page * kAddressPageEntries, t, &size);
      TbHandle h = LoadedAddressPage(t, page);
      ASSERT_NE(h, nullptr);
      const int32_t address = PageDirectoryAddress(t, page);
      std::memcpy(*h, &address, 4);
    }
  }
  SetDataFileBigEndian(true);  // once everything is loaded in host order
  ChangedParts().header = ChangedParts().segmentTable = ChangedParts().directory = true;
  MarkDataChanged();
  Segment(1)->pageTableChanged = 1;
  ASSERT_EQ(FlushCache(), 0);
  ASSERT_EQ(CloseDataFile(), 0);
  ReleaseCache();
}

class ServerProgram : public ::testing::Test {
 protected:
  std::string Demo(const std::string& name) const { return folder / ("q9/Demo/" + name); }

  // One run of the demo database, made already on ports of the test's own, until it serves, then
  // the signal; its outcome. A port found free may be taken by another program before the server
  // listens on it: the run is then made again.
  ServerOutcome RunUntilServing(const std::vector<std::string>& arguments = {}, int signalNumber = SIGTERM) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    for (;;) {
      ServerRun server(folder.Path(), arguments);
      EXPECT_TRUE(server.Started());
      const bool serving = server.WaitForOutput("serving on port");
      ServerOutcome outcome = server.Stop(signalNumber);
      const bool portTaken = outcome.err.find("cannot be served: Address already in use") != std::string::npos;
      if (portTaken && std::chrono::steady_clock::now() < end) {
        GiveDemoItsOwnPorts(folder.Path());
        continue;
      }
      EXPECT_TRUE(serving) << "the server did not serve:\n" << outcome.out << outcome.err;
      return outcome;
    }
  }

  // One run that ends by itself.
  ServerOutcome RunToItsEnd(const std::vector<std::string>& arguments) {
    ServerRun server(folder.Path(), arguments);
    EXPECT_TRUE(server.Started());
    return server.Wait();
  }

  TempFolder folder;
};

// The first run serves on the default ports, which another program on the machine may hold: the
// database is made before the server listens, and the run says which port it could not serve. The
// runs after it serve on ports of the test's own.
TEST_F(ServerProgram, TheFirstRunCreatesTheDemoDatabaseAndTheNextOpensItWithItsRecords) {
  ServerRun run(folder.Path(), {});
  ASSERT_TRUE(run.Started());
  run.WaitForOutput("serving on port");
  const ServerOutcome first = run.Stop(SIGTERM);
  const std::string created = "Q9Server: database created: " + Demo("Demo.Q9B") + "\n" +
                              "Q9Server: data file: " + Demo("Demo.Q9D") + "\n" +
                              "Q9Server: table Customers: 3 records\n" + "Q9Server: table Orders: 5 records\n";
  EXPECT_EQ(first.out.substr(0, created.size()), created) << first.err;
  if (first.err.find("cannot be served: Address already in use") == std::string::npos) {
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, created + "Q9Server: serving on port 19813 (SIGINT or SIGTERM stops the server)\n" +
                             "Q9Server: web server on port 8080, folder " + Demo("WebFolder") + "\n" +
                             "Q9Server: stopping\n" +
                             "Q9Server: stopped; the cache is written and the database closed\n");
    EXPECT_EQ(first.err, "");
  }
  const Records made = ReadRecords(Demo("Demo.Q9D"));
  ASSERT_EQ(made.size(), 2u);
  ASSERT_EQ(made[0].size(), 3u);
  ASSERT_EQ(made[1].size(), 5u);
  EXPECT_TRUE(Holds(made[0][0], "Hopper Instruments")) << "the first customer's name is in its record";
  EXPECT_TRUE(Holds(made[1][4], "Fuses")) << "the last order's item is in its record";

  ASSERT_NE(GiveDemoItsOwnPorts(folder.Path()), 0);
  const ServerOutcome second = RunUntilServing({}, SIGINT);
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out.find("serving on port 19813 "), std::string::npos) << "on a port of the test's own:\n" << second.out;
  EXPECT_NE(second.out.find("Q9Server: database opened: " + Demo("Demo.Q9B") + "\n"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("table Customers: 3 records\nQ9Server: table Orders: 5 records\n"), std::string::npos)
      << second.out;
  EXPECT_EQ(ReadRecords(Demo("Demo.Q9D")), made) << "the records as the first run left them";

  const std::vector<uint8_t> list = FileBytes(folder / "q9/Q9Server Databases.XML");
  const std::string text(list.begin(), list.end());
  EXPECT_NE(text.find("<DatabaseName>" + Demo("Demo.Q9B") + "</DatabaseName>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<Database>"), text.rfind("<Database>")) << "the database is listed once:\n" << text;
}

TEST_F(ServerProgram, TheDatabaseNamedOnTheCommandLineIsOpenedByItsStructureOrItsDataFile) {
  ASSERT_NE(MakeDemoOnItsOwnPort(folder.Path()), 0);
  for (const char* document : {"Demo.Q9B", "Demo.Q9D"}) {
    const ServerOutcome run = RunUntilServing({Demo(document)});
    EXPECT_EQ(run.exitCode, 0) << document << ": " << run.err;
    EXPECT_NE(run.out.find("database opened: " + Demo("Demo.Q9B")), std::string::npos) << document << ":\n" << run.out;
    EXPECT_NE(run.out.find("table Orders: 5 records"), std::string::npos) << document << ":\n" << run.out;
  }
}

TEST_F(ServerProgram, ADocumentThatIsNoDatabaseEndsTheServerWithItsMessage) {
  const std::string text = folder / "notes.txt";
  const std::string foreign = folder / "Foreign.Q9B";
  WriteBytes(text, {'h', 'e', 'l', 'l', 'o'});
  WriteBytes(foreign, std::vector<uint8_t>(600, 'x'));
  struct Case {
    std::string document;
    std::string message;
  };
  const Case kCases[] = {
      {text, "Q9Server: This document is not a database: " + text + "\n"},
      {foreign, "Q9Server: An error occurred. Database: Foreign.Q9B (-1)\n"},
      {folder / "Missing.Q9B", "Q9Server: An error occurred. Database: Missing.Q9B (-43)\n"},
      {folder / "no/such/folder/Base.Q9B", "Q9Server: An error occurred. Database: " +
                                                 (folder / "no/such/folder/Base.Q9B") + " (-120)\n"},
  };
  for (const Case& c : kCases) {
    const ServerOutcome run = RunToItsEnd({c.document});
    EXPECT_EQ(run.exitCode, 1) << c.document;
    EXPECT_EQ(run.err, c.message) << c.document;
    EXPECT_EQ(run.out.find("serving"), std::string::npos) << c.document << ": " << run.out;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "q9/Demo/Demo.Q9B")) << "no demo database instead";
}

// A second server on a database that a running server has open says that the database is in use,
// and leaves it to the first, which goes on serving it.
TEST_F(ServerProgram, ASecondServerOnAnOpenDatabaseSaysItIsInUse) {
  const uint16_t port = MakeDemoOnItsOwnPort(folder.Path());
  ASSERT_NE(port, 0);
  ServerRun first(folder.Path(), {});
  ASSERT_TRUE(first.WaitForOutput("serving on port " + std::to_string(port))) << first.Wait().err;
  const ServerOutcome second = RunToItsEnd({Demo("Demo.Q9B")});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.err, "Q9Server: " + Demo("Demo.Q9B") + ": the database is in use: another server has it open (-49)\n");
  EXPECT_EQ(second.out.find("serving"), std::string::npos) << second.out;
  const ServerOutcome ran = first.Stop(SIGTERM);
  EXPECT_EQ(ran.exitCode, 0) << ran.err;
  EXPECT_EQ(ran.err, "") << "the first server was not disturbed";
}

TEST_F(ServerProgram, ADamagedDataFileHeaderIsRefusedAndTheFileIsLeftAsItIs) {
  ASSERT_NE(MakeDemoOnItsOwnPort(folder.Path()), 0);
  std::vector<uint8_t> bytes = FileBytes(Demo("Demo.Q9D"));
  std::memset(bytes.data(), 0, 4);  // the byte-order mark gone: no data file any more
  WriteBytes(Demo("Demo.Q9D"), bytes);
  const ServerOutcome run = RunToItsEnd({});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "Q9Server: " + Demo("Demo.Q9D") + ": the data file's header is damaged (3)\n");
  EXPECT_EQ(run.out, "Q9Server: stopping\n");
  EXPECT_EQ(FileBytes(Demo("Demo.Q9D")), bytes) << "the damaged file is neither changed nor replaced";
}

TEST_F(ServerProgram, ADataFileOfTheOtherByteOrderOpensWithItsRecords) {
  ASSERT_NE(MakeDemoOnItsOwnPort(folder.Path()), 0);
  const Records made = ReadRecords(Demo("Demo.Q9D"));
  ConvertToOtherByteOrder(Demo("Demo.Q9D"));
  ASSERT_TRUE(HeaderIsBigEndian(FileBytes(Demo("Demo.Q9D")).data()));
  const ServerOutcome run = RunUntilServing();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("table Customers: 3 records\nQ9Server: table Orders: 5 records\n"), std::string::npos) << run.out;
  EXPECT_TRUE(HeaderIsBigEndian(FileBytes(Demo("Demo.Q9D")).data())) << "the file keeps its byte order";
  EXPECT_EQ(ReadRecords(Demo("Demo.Q9D")), made);
}

TEST_F(ServerProgram, TheHelpNamesTheDocumentAndTheDemoDatabase) {
  const ServerOutcome run = RunToItsEnd({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("usage: Q9Server [options] [--choose] [-s] [--convert | --no-convert] [STRUCTURE]\n", 0), 0u)
      << run.out;
  EXPECT_NE(run.out.find("  --convert   a structure of an older version is converted"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  -s          run as the user service"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  --choose    without STRUCTURE, on a desktop: the open-database dialog"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("$XDG_DATA_HOME/q9/Demo"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("SIGINT"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(folder / "q9")) << "the help touches no file";
}

}  // namespace
