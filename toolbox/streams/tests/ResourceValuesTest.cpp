#include <cstring>
#include <string>

#include "toolbox/streams/ResourceValues.h"
#include "toolbox/streams/tests/PseudoResFixture.h"

namespace {

class ResourceValues : public PseudoResFixture {};

TEST_F(ResourceValues, AValueIsReadFromTheStructureOrTheDefaultIsAnswered) {
  const TbTypeCode settings = TbFourCC("mem!");
  EXPECT_EQ(ReadResourceLong(settings, -3, 123), 123) << "no structure open";
  const TbFileSpec spec = Spec("values.q9b");
  ASSERT_NE(CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure), 0);
  TbHandle value = TbNewHandle(4);
  const int32_t size = 33554432;
  std::memcpy(*value, &size, 4);
  ASSERT_TRUE(AddPseudoResource(value, settings, -3));
  TbHandle option = TbNewHandle(1);
  **option = 1;
  ASSERT_TRUE(AddPseudoResource(option, TbFourCC("SGMA"), -1));
  EXPECT_EQ(ReadResourceLong(settings, -3, 0), size);
  EXPECT_EQ(ReadResourceLong(settings, -7, 42), 42) << "a value the structure does not hold";
  EXPECT_EQ(ReadResourceByte(TbFourCC("SGMA"), -1, 0), 1);
  EXPECT_EQ(ReadResourceByte(settings, -3, 9), uint8_t(size & 0xFF)) << "the first byte of the block";
}

}  // namespace
