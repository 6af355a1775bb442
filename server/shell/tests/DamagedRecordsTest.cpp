// Records damaged in the data file while the server was stopped (a flipped byte, a block
// overwritten): the file's head stays sound and it opens, but its opening names each record that
// can no longer be loaded, in the log and in the server window, and a load of one answers the
// damaged-record code, which tells a client's user which record it is, while the others load as
// they were saved.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/shell/ApplicationQuit.h"
#include "platform/host/HostStopSignals.h"
#include "server/engine/EngineCodes.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ShellServerFixture.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int32_t kRecords = 40;

// Record n (from 0) holds key n + 1 and a name of letters that do not repeat in pairs: the stored checksum is the exclusive or of the data's
// 16-bit words, which an even run of equal words zeroed would leave as it was.
std::string NameOf(int32_t key) {
  std::string name = "name of record " + std::to_string(key) + " ";
  uint32_t state = uint32_t(key) * 2654435761u;
  for (int i = 0; i < 200; ++i) {
    state = state * 1103515245u + 12345u;
    name += char('a' + (state >> 16) % 26);
  }
  return name;
}

void StopsAsTheProgram() {
  HostCatchStopSignals([](int) {
    RequestApplicationQuit();
    PostQuitRequest();
  });
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAt(const std::string& path, size_t at, const std::string& bytes) {
  std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(long(at));
  out.write(bytes.data(), long(bytes.size()));
}

class DamagedRecords : public ShellServerFixture {
 protected:
  void SetUp() override {
    ShellServerFixture::SetUp();
    MakeItemsDatabase();
    inServer = StopsAsTheProgram;
    StartServer();
    {
      ShellServerConnection designer(port);
      ASSERT_TRUE(designer.open);
      for (int32_t key = 1; key <= kRecords; ++key) {
        const std::string name = NameOf(key);
        Fields f;
        f.W(kTable).W(1).W(2).L(key).L(int32_t(name.size())).Bytes(name);
        ASSERT_EQ(designer.Send(kRequestSaveNewRecord, f).status, 0);
      }
    }
    StopServer(SIGTERM);
    ASSERT_EQ(lastStatus, 0) << output;
  }
  std::string DataFile() const { return folder / "Base.Q9D"; }
  // Where the name of the record with that key lies in the data file.
  size_t NameAt(int32_t key) const {
    const size_t at = ReadAll(DataFile()).find(NameOf(key));
    EXPECT_NE(at, std::string::npos) << key;
    return at;
  }
  // The records that answer the damaged-record code, of the first kRecords, once served again.
  std::vector<int32_t> Unloadable() {
    std::vector<int32_t> refused;
    StartServer();
    {
      ShellServerConnection designer(port);
      EXPECT_TRUE(designer.open);
      for (int32_t record = 0; record < kRecords; ++record) {
        const Reply reply = designer.Send(kRequestLoadRecord, Fields().W(kTable).L(record).W(1));
        if (reply.status == kEngineDamagedRecord) {
          refused.push_back(record);
          continue;
        }
        EXPECT_EQ(reply.status, 0) << record;
        EXPECT_NE(std::string(reply.data.begin(), reply.data.end()).find(NameOf(record + 1)), std::string::npos)
            << "record " << record << " as saved";
      }
    }
    StopServer(SIGTERM);
    return refused;
  }
};

TEST_F(DamagedRecords, AFlippedByteNamesItsRecordAtTheOpeningAndItsLoadIsRefused) {
  const size_t at = NameAt(7) + 30;
  WriteAt(DataFile(), at, std::string(1, char(ReadAll(DataFile())[at] ^ 0x20)));
  EXPECT_EQ(Unloadable(), std::vector<int32_t>{6});
  EXPECT_NE(output.find("the data file holds 1 damaged records, which cannot be loaded: table Items record 6\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("serving on port"), std::string::npos) << "the rest is served\n" << output;

  StartServer();
  {
    // A client's user loading it is told which record it is; a search passing over it is not.
    ASSERT_EQ(OpenProcessConnection(("127.0.0.1," + std::to_string(port)).c_str(), "Designer", ""), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ClientLoadCurrentRecord(6, kTable));
    EXPECT_EQ(LastRequestError(), kEngineDamagedRecord);
    EXPECT_FALSE(ClientLoadCurrentRecord(6, kTable, true));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(told, "Record 6 of table "), 1u) << told;
    EXPECT_NE(told.find("cannot be read: it is damaged in the data file. (-10502)"), std::string::npos) << told;
    EXPECT_TRUE(ClientLoadCurrentRecord(7, kTable)) << "the next record loads";
    ForgetClientTables(CurrentProcessNumber());
    CloseAllServerConnections();
  }
  StopServer(SIGTERM);

  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  const std::vector<std::string> lines = ServerWindowLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Damaged records (1): table Items record 6"), lines.end())
      << "the server window names it";
}

TEST_F(DamagedRecords, AnOverwrittenBlockNamesEveryRecordItHolds) {
  // Each record lies in a 256-byte block of its own: 512 zeros from inside record 19 reach into 21.
  WriteAt(DataFile(), NameAt(20) + 100, std::string(512, '\0'));
  EXPECT_EQ(Unloadable(), (std::vector<int32_t>{19, 20, 21}));
  EXPECT_NE(output.find("the data file holds 3 damaged records, which cannot be loaded: table Items record 19, 20, 21\n"),
            std::string::npos)
      << output;
}

TEST_F(DamagedRecords, ASoundFileNamesNone) {
  EXPECT_TRUE(Unloadable().empty());
  EXPECT_EQ(output.find("damaged"), std::string::npos) << output;
}

}  // namespace
