/*
 * Reads single values from the open structure file and writes single values into the current
 * resource file. The reading half adds blocks to a new structure and asks for them by type and id,
 * with a default for whatever is not found. The writing half tries the same value on a file opened
 * read-only and then on the same file opened for writing.
 */
#include <cstring>
#include <string>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/streams/tests/PseudoResFixture.h"

namespace {

class ResourceValues : public PseudoResFixture {};

TEST_F(ResourceValues, AValueIsReadFromTheStructureOrTheDefaultIsAnswered) {
  const TbTypeCode settings = TbFourCC("mem!");
  EXPECT_EQ(ReadPseudoResourceLong(settings, -3, 123), 123) << "no structure open";
  const TbFileSpec spec = Spec("values.q9b");
  ASSERT_NE(CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure), 0);
  TbHandle value = TbNewHandle(4);
  const int32_t size = 33554432;
  std::memcpy(*value, &size, 4);
  ASSERT_TRUE(AddPseudoResource(value, settings, -3));
  TbHandle option = TbNewHandle(1);
  **option = 1;
  ASSERT_TRUE(AddPseudoResource(option, TbFourCC("SGMA"), -1));
  EXPECT_EQ(ReadPseudoResourceLong(settings, -3, 0), size);
  EXPECT_EQ(ReadPseudoResourceLong(settings, -7, 42), 42) << "a value the structure does not hold";
  EXPECT_EQ(ReadPseudoResourceByte(TbFourCC("SGMA"), -1, 0), 1);
  // 33554432 is 0x02000000, so its low byte, first in memory on a little-endian host, is 0.
  // Getting 0 and not the default 9 shows that the block was read.
  EXPECT_EQ(ReadPseudoResourceByte(settings, -3, 9), uint8_t(size & 0xFF)) << "the first byte of the block";
}

TEST_F(ResourceValues, AValueTheResourceFileRefusesIsReportedAndLeavesNoBlockBehind) {
  const TbFileSpec spec = Spec("settings.rsr");
  TbCreateResFileSpec(&spec, TbFourCC("Q9Q9"), TbFourCC("rsrc"), 0);
  ASSERT_EQ(TbResError(), 0);
  const int16_t file = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  ASSERT_GE(file, 0);
  // The write call takes no file, so the file meant for it has to be made current first.
  TbUseResFile(file);
  const std::string value(4096, 'x');
  // Measured after the file is open, so that the file's own memory does not count in the
  // comparison.
  const int64_t before = TbMemoryInUse();
  EXPECT_NE(WriteResourceValue(TbFourCC("BKPP"), 1, value.data(), int32_t(value.size()), false), 0)
      << "a read-only file takes no new resource";
  EXPECT_EQ(TbMemoryInUse(), before) << "the refused value's block is given back";
  TbCloseResFile(file);

  const int16_t writable = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_GE(writable, 0);
  TbUseResFile(writable);
  EXPECT_EQ(WriteResourceValue(TbFourCC("BKPP"), 1, value.data(), int32_t(value.size()), false), 0);
  EXPECT_EQ(WriteResourceValue(TbFourCC("BKPP"), 1, "ab", 2, false), 0) << "an existing resource is replaced";
  TbHandle h = TbGet1Resource(TbFourCC("BKPP"), 1);
  ASSERT_NE(h, nullptr);
  // The size is compared too: two bytes must remain of the former 4096.
  EXPECT_EQ(std::string(*h, size_t(TbGetHandleSize(h))), "ab");
  TbCloseResFile(writable);
}

}  // namespace
