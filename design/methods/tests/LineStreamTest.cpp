// The growth of a line stream: the room is the handle's own size, whatever its capacity word says,
// and the two-byte reading's exact growth.
#include <gtest/gtest.h>

#include <cstring>

#include "design/methods/LineStream.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

TEST(LineStreams, ARecordGrowsTheHandleWhateverTheCapacityWordSays) {
  const unsigned char name[] = {20, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
                                'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'};
  const TokenRecord record = NamedToken(9, name);
  const struct {
    bool exactly;
    int32_t size;  // after the append
  } cases[] = {{false, 24 + 1024}, {true, 24 + 20}};
  for (const auto& c : cases) {
    TbHandle line = NewMemHandle(24);
    std::memset(*line, 0, 24);
    const int16_t claimed = 1024;  // more than the handle holds
    std::memcpy(*line, &claimed, 2);
    AppendRecord(line, record, c.exactly);
    EXPECT_EQ(LineUsed(line), 24) << c.exactly;
    EXPECT_EQ(TbGetHandleSize(line), c.size) << c.exactly;
    int32_t position = 0;
    EXPECT_EQ(std::memcmp(ReadRecord(line, &position).bytes, record.bytes, 24), 0);
    TbDisposeHandle(line);
  }
}
