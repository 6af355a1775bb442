// Without the streams' byte-order templates a byte buffer carries a record as it is.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/RecordOrderServices.h"

namespace {

TEST(RecordOrderServices, WithoutTheTemplatesARecordStaysAsItIs) {
  const uint8_t record[6] = {1, 2, 3, 4, 5, 6};
  ByteBuffer out;
  InitWriteBuffer(&out, true, false);
  // The write must leave the six bytes in their order. The read below is checked against the same
  // array, so a swap on either side would show.
  ASSERT_EQ(WriteBufferRecord(&out, record, sizeof record, 3), 0);
  EXPECT_EQ(std::memcmp(GetWriteBufferData(&out), record, sizeof record), 0);
  // The written data goes on as a handle, which the reader uses and the test disposes of once
  // reading is done.
  TbHandle data = TrimWriteBuffer(&out);
  ByteBuffer in;
  InitReadBuffer(&in, true, data);
  uint8_t back[6] = {};
  ASSERT_EQ(ReadBufferRecord(&in, back, sizeof back, 3), 0);
  EXPECT_EQ(std::memcmp(back, record, sizeof record), 0);
  // The marker shows that the standard conversion reports success, 0, without storing a converted
  // length, so a caller must not rely on that variable being set.
  int32_t converted = -7;
  EXPECT_EQ(ServiceHook<RecordOrderServices>::kStandard.swapRecordToHost(3, back, 0, &converted, sizeof back), 0);
  EXPECT_EQ(converted, -7) << "no walk, no length";
  TbDisposeHandle(data);
}

}  // namespace
