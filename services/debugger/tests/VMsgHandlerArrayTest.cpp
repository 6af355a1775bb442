/*
 * Checks that VMsgHandlerArray tells its handlers from the last added to the first, and that one
 * may remove itself from inside ReceiveMessage. The handlers push their ids into one shared
 * vector, so its content is the order of the calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/debugger/VMsgHandlerArray.h"
#include "toolbox/views/VMsgHandler.h"

namespace {

// A handler that keeps the order in which it was told, and may leave the array when told.
class Shown : public VMsgHandler {
 public:
  Shown(int id, std::vector<int>* order, VMsgHandlerArray* leaveFrom = nullptr)
      : fId(id), fOrder(order), fLeaveFrom(leaveFrom) {}
  bool ReceiveMessage(VObject*, int32_t code, intptr_t, intptr_t) override {
    if (code != kMsgDebuggerChanged) return false;
    fOrder->push_back(fId);
    // Runs while NotifyAll is still going through the array. Here 3 has been told, 2 leaves, and 1
    // must still get its turn.
    if (fLeaveFrom) fLeaveFrom->RemoveHandler(this);
    return true;
  }

 private:
  int fId;
  std::vector<int>* fOrder;
  VMsgHandlerArray* fLeaveFrom;
};

TEST(VMsgHandlerArray, TheDebuggersMessageReachesEveryHandlerFromTheLast) {
  std::vector<int> order;
  VMsgHandlerArray handlers;
  Shown first(1, &order), second(2, &order, &handlers), third(3, &order);
  handlers.AddHandler(&first);
  handlers.AddHandler(&second);
  handlers.AddHandler(&third);
  handlers.NotifyAll(nullptr, kMsgDebuggerChanged);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1})) << "a handler that leaves while told does not stop the others";
  EXPECT_EQ(handlers.GetCount(), 2);
  order.clear();
  handlers.NotifyAll(nullptr, kMsgDebuggerChanged);
  // The second round proves that 2 is really gone.
  EXPECT_EQ(order, (std::vector<int>{3, 1}));
  VMsgHandler plain;
  EXPECT_FALSE(plain.PostMessage(nullptr, kMsgDebuggerChanged, 0, 0)) << "the base answers nothing";
  EXPECT_FALSE(plain.DoCommand(1, 0, 0));
  EXPECT_EQ(plain.GetHandlerValue(), 0);
}

}  // namespace
