// VTask_Root: the toolbox's view of a unit of work: a state, an identifier, the objects it owns
// (deleted with it) and a queue of toolbox messages. The engine's VTask binds it to a language
// process; the operations without a name of their own are hooks with neutral behaviour here that
// the task classes deriving from VTask give a meaning.
#pragma once

#include <cstdint>

#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VObject.h"

class VCommand;
class VEngine;

enum : int32_t {
  kTaskStateBound = 0,   // made for an engine object
  kTaskStatePlain = 2,   // made without one
  kTaskStateAborted = 5,
};

class VTask_Root : public VObject {
 public:
  VTask_Root();
  VTask_Root(VEngine* engine, int32_t taskID, uint8_t flag = 1);
  ~VTask_Root() override = default;
  VTask_Root(const VTask_Root&) = delete;
  VTask_Root& operator=(const VTask_Root&) = delete;

  virtual void DelayMilliseconds(int32_t milliseconds) = 0;
  virtual void FirstTaskOperation() = 0;
  virtual void Run() = 0;
  virtual void SecondTaskOperation() = 0;
  virtual void Abort();
  virtual int32_t GetTaskID() const;
  virtual int32_t FirstQuery();
  virtual bool ThreeArgumentQuery(int32_t a, int32_t b, int32_t c);
  virtual void PostTaskMessage(VObject* message);
  virtual bool ForwardQuery(int32_t a, int32_t b, int32_t c);
  virtual int32_t GetState() const;
  virtual void NotifyWith(int32_t value);
  virtual void TaskBody();
  virtual bool SecondQuery();
  virtual void Idle();
  virtual void Notify();
  virtual void AddOwnedObject(VObject* object);
  virtual void RemoveOwnedObject(VObject* object);
  virtual void DeactivateOwnedObjects();
  // What the task's windows pass on to it: the command of a number (the view toolbox's command
  // objects; none in the base) and the messages their frames send (none answered in the base).
  virtual VCommand* GetCommand(int32_t number);
  virtual intptr_t HandleMessage(VObject* sender, int32_t code, intptr_t parameter);

  // The first message, taken out of the list (not deleted); null when there is none.
  VObject* TakeTaskMessage();

  VEngine* GetEngine() const { return fEngine; }
  uint8_t GetFlag() const { return fFlag; }
  int32_t GetLastTick() const { return fLastTick; }
  int32_t GetIdleInterval() const { return fIdleInterval; }
  int32_t CountOwnedObjects() const { return fOwned.GetCount(); }
  int32_t CountTaskMessages() const { return fMessages.GetCount(); }

 protected:
  void SetState(int32_t state) { fState = state; }
  void SetFlag(uint8_t flag) { fFlag = flag; }

 private:
  VChainListPtrOf<VObject*> fOwned;
  VChainListPtrOf<VObject*> fMessages;
  VEngine* fEngine;
  int32_t fState;
  uint8_t fFlag;
  int32_t fTaskID;
  int32_t fLastTick = 0;
  int32_t fIdleInterval;
};
