// A data file damaged on disk (bytes flipped anywhere, segment files cut short) either refuses to
// open with an error or opens; then checking it and reading every record report the damage (the
// damaged records enter the damage register) and nothing crashes.
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/porting/TbResources.h"
#include "server/engine/DamageRegister.h"
#include "server/engine/DataBlockAllocator.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/FileBytes.h"

namespace {

namespace fs = std::filesystem;

class DamagedFileTest : public EngineFixture {
 protected:
  // Two tables of records over two segments, written and closed.
  void MakeFile() {
    for (int i = 0; i < 500; ++i) SaveNew(1, Bytes("table one, record " + std::to_string(i) + std::string(size_t(i % 200), 'x')));
    ASSERT_EQ(AddSegmentWhenFull(), 0);
    DirectoryEntry(2)->segment = 2;
    for (int i = 0; i < 300; ++i) SaveNew(2, Bytes("table two " + std::to_string(i)));
    ASSERT_EQ(CloseDataFile(), 0);
  }

  // Reads everything a maintenance pass would; answers the records that could not be read.
  int32_t ReadEverything() {
    const DataFileVerification v = VerifyDataFile(true);
    int32_t unreadable = 0;
    for (int16_t t = 1; t <= TableCount(); ++t) {
      const TableDirectoryEntry* e = DirectoryEntry(t);
      for (int32_t record = 0; record < e->slots; ++record) {
        int32_t size = 0;
        if (GetRecordAddress(record, t, &size) < 0) continue;
        bool loaded = false;
        Load(t, record, &loaded);
        if (!loaded) ++unreadable;
      }
    }
    return unreadable + int32_t(v.damagedRecords > 0);
  }
};

TEST_F(DamagedFileTest, FlippedBytesAndCutSegmentsNeverCrash) {
  MakeFile();
  const std::string data = folder / "Data.Q9D", segment = folder / "Data.Q9S";
  const std::vector<char> pristineData = ReadFileBytes(data), pristineSegment = ReadFileBytes(segment);
  ASSERT_GT(pristineSegment.size(), 17536u);
  const TbFileSpec companion = SpecOf("Data.Q9R");
  std::mt19937 random(7);
  int32_t refused = 0, opened = 0, damageFound = 0;
  for (int trial = 0; trial < 120; ++trial) {
    // The register is written (and flushed to disk) at each damaged record: the first trials keep it.
    SetDamageRegisterFiles(trial < 12 ? &companion : nullptr, -1);
    std::vector<char> d = pristineData, s = pristineSegment;
    std::vector<char>& target = random() % 3 == 0 ? s : d;
    if (random() % 4 == 0) {
      target.resize(size_t(random() % target.size()));
    } else {
      const int flips = 1 + int(random() % 40);
      for (int i = 0; i < flips; ++i) target[random() % target.size()] ^= char(1 << (random() % 8));
    }
    WriteFileBytes(data, d);
    WriteFileBytes(segment, s);
    if (OpenDataFile(spec, false) != 0) {
      ++refused;
      continue;
    }
    ++opened;
    if (ReadEverything() > 0) ++damageFound;
    CloseDataFile();
  }
  SetDamageRegisterFiles(nullptr, -1);
  std::printf("damaged files: %d refused to open, %d opened, %d of those reported damage\n", refused, opened, damageFound);
  EXPECT_GT(refused, 0);
  EXPECT_GT(damageFound, 0);
  const int16_t saved = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&companion, 1);
  ASSERT_NE(file, -1) << "the register was made";
  TbHandle summary = TbGet1Resource(kRegisterRecordsType, 0);
  ASSERT_NE(summary, nullptr);
  int32_t registered = 0;
  std::memcpy(&registered, *summary + kRegisterFieldCount, 4);
  EXPECT_GT(registered, 0) << "damaged records entered the register";
  TbCloseResFile(file);
  TbUseResFile(saved);
}

TEST_F(DamagedFileTest, ADamagedRecordEntersTheRegister) {
  MakeFile();
  ASSERT_EQ(OpenDataFile(spec, false), 0);
  int32_t size = 0;
  const int32_t address = GetRecordAddress(7, 1, &size);
  ASSERT_EQ(CloseDataFile(), 0);
  std::vector<char> d = ReadFileBytes(folder / "Data.Q9D");
  d[size_t(AddressOffset(address) + 20)] ^= 0x5A;  // inside the record's data: its checksum fails
  WriteFileBytes(folder / "Data.Q9D", d);
  const TbFileSpec companion = SpecOf("Data.Q9R");
  SetDamageRegisterFiles(&companion, -1);
  ASSERT_EQ(OpenDataFile(spec, false), 0);
  bool loaded = true;
  Load(1, 7, &loaded);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(PendingEngineError(), kEngineDamagedRecord);
  EXPECT_TRUE(TableState(1)->readOnly) << "the damaged record is empty and read-only";
  ASSERT_EQ(CloseDataFile(), 0);
  const int16_t saved = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&companion, 1);
  ASSERT_NE(file, -1);
  TbHandle table = TbGet1Resource(kRegisterRecordsType, 1);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(CheckRegisterResource(table, kRegisterRecordsType));
  int32_t count = 0, first = 0;
  std::memcpy(&count, *table + kRegisterFieldCount, 4);
  std::memcpy(&first, *table + kRegisterHeadSize, 4);
  EXPECT_GE(count, 1);
  EXPECT_EQ(first, 7);
  TbCloseResFile(file);
  TbUseResFile(saved);
  SetDamageRegisterFiles(nullptr, -1);
}

}  // namespace
