/*
 * Checks the base behaviour of tasks: their state, their message queue and the objects they own.
 * What is still queued or owned dies with the task, while whatever is taken or removed passes to
 * the caller, who must delete it.
 */
#include <gtest/gtest.h>

#include "toolbox/system/VMessage.h"
#include "toolbox/system/VTask_Root.h"
#include "toolbox/system/tests/PlainTask.h"

namespace {

TEST(VTaskRoot, StateAndIdentifier) {
  PlainTask plain;
  EXPECT_EQ(plain.GetState(), kTaskStatePlain);
  EXPECT_EQ(plain.GetTaskID(), 0);
  EXPECT_EQ(plain.GetFlag(), 1);
  plain.Abort();
  EXPECT_EQ(plain.GetState(), kTaskStateAborted);
  // The engine pointer is only an address that is not null; no engine stands behind it.
  PlainTask bound(reinterpret_cast<VEngine*>(&plain), 42, 0);
  EXPECT_EQ(bound.GetState(), kTaskStateBound);
  EXPECT_EQ(bound.GetTaskID(), 42);
  EXPECT_EQ(bound.FirstQuery(), 0);
  EXPECT_FALSE(bound.ForwardQuery(1, 2, 3));
}

TEST(VTaskRoot, MessagesComeOutInPostingOrderAndTheRestDieWithTheTask) {
  PlainTask task;
  EXPECT_EQ(task.TakeTaskMessage(), nullptr);
  auto* first = new VMessage(nullptr, 1, 10, 0);
  auto* second = new VMessage(nullptr, 2, 20, 0);
  task.PostTaskMessage(first);
  task.PostTaskMessage(second);
  // Left in the queue on purpose, for the task's destructor to delete.
  task.PostTaskMessage(new VMessage(nullptr, 3, 30, 0));
  VObject* taken = task.TakeTaskMessage();
  EXPECT_EQ(taken, first);
  EXPECT_EQ(task.TakeTaskMessage(), second);
  EXPECT_EQ(task.CountTaskMessages(), 1);
  delete taken;
  delete second;
}

int gDeleted = 0;
class CountedObject : public VObject {
 public:
  ~CountedObject() override { ++gDeleted; }
};

// Without the view toolbox no owned object is a frame, so deactivating leaves them all as they are.
TEST(VTaskRoot, OwnedObjectsOutliveDeactivationAndDieWithTheTaskUnlessRemoved) {
  gDeleted = 0;
  auto* kept = new CountedObject;
  {
    PlainTask task;
    task.AddOwnedObject(new CountedObject);
    task.AddOwnedObject(kept);
    task.DeactivateOwnedObjects();
    EXPECT_EQ(task.CountOwnedObjects(), 2);
    // Removal hands the object back without deleting it, so only the other one is counted when the
    // task ends.
    task.RemoveOwnedObject(kept);
    EXPECT_EQ(task.CountOwnedObjects(), 1);
  }
  EXPECT_EQ(gDeleted, 1);
  delete kept;
}

TEST(VMessage, TheAnswerIsGivenOnce) {
  int sender = 0;
  VMessage m(reinterpret_cast<VObject*>(&sender), -7, 99, 1);
  VObject* s;
  int32_t code, parameter;
  m.GetMessage(&s, &code, &parameter);
  EXPECT_EQ(s, reinterpret_cast<VObject*>(&sender));
  EXPECT_EQ(code, -7);
  EXPECT_EQ(parameter, 99);
  EXPECT_FALSE(m.IsAnswered());
  // Zero is a valid answer, so being answered cannot be judged from the value alone.
  m.SetAnswer(0);
  EXPECT_TRUE(m.IsAnswered());
  EXPECT_EQ(m.GetAnswer(), 0);
}

}  // namespace
