/*
 * Checks the stack of file errors, alone and as part of a stream. Push takes over an error made
 * with new, while PushCopy leaves the caller's error alone and stores a copy. Errors are numbered
 * from 1 in the order pushed, and a number beyond the count gives null.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolbox/values/VFileError.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/ValueCodes.h"

namespace {

std::string Text(const VString& s) {
  char out[256];
  s.ToCString(out, sizeof out, kCharSetMac);
  return out;
}

VText TextOf(const char* s) {
  VText text;
  text.AppendCString(s, kCharSetMac);
  return text;
}

TEST(VFileErrorStack, KeepsOwnedErrorsNumberedFromOne) {
  VFileErrorStack stack;
  EXPECT_EQ(stack.GetCount(), 0);
  EXPECT_EQ(stack.GetLast(), nullptr);
  EXPECT_TRUE(stack.Push(new VFileError(TextOf("/data/base.q9d"), TextOf("disk full"), 28, -34)));
  VFileError original(TextOf("/data/log"), TextOf("denied"), 13, -54);
  EXPECT_TRUE(stack.PushCopy(original));
  ASSERT_EQ(stack.GetCount(), 2);
  EXPECT_EQ(Text(stack.GetError(1)->GetPath()), "/data/base.q9d");
  // Code is the constructor's last number, here -34; GetSystemCode is the one before it.
  EXPECT_EQ(stack.GetError(1)->Code(), -34);
  const VFileError* copy = stack.GetLast();
  EXPECT_NE(copy, &original);
  EXPECT_EQ(Text(copy->GetMessage()), "denied");
  EXPECT_EQ(copy->GetSystemCode(), 13);
  EXPECT_EQ(stack.GetError(3), nullptr);
  EXPECT_FALSE(stack.Push(nullptr));
  stack.Clear();
  EXPECT_EQ(stack.GetCount(), 0);
}

TEST(VFileErrorStack, EveryStreamCarriesOne) {
  VHandleStream stream;
  EXPECT_EQ(stream.GetErrorStack().GetCount(), 0);
  // The pushed error is a temporary that ends with this statement, so the next line reads the
  // stack's copy.
  stream.GetErrorStack().PushCopy(VFileError(TextOf("x"), TextOf("y"), 1, 2));
  EXPECT_EQ(stream.GetErrorStack().GetLast()->Code(), 2);
}

}  // namespace
