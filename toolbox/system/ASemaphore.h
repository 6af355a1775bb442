// ASemaphore and ASemaList: the language's named semaphores, with which processes exclude each
// other. A semaphore is owned by one language process; others wait on a flag of their own, and a
// release hands the semaphore to the first waiter that still waits. A client keeps the names
// that begin with "$" itself and asks the server about the others.
#pragma once

#include <cstdint>

#include "toolbox/values/VArray.h"
#include "toolbox/values/VObjectPtrArray.h"

struct SemaphoreWaiter {
  int16_t* flag;
  int16_t process;   // scheduler number
  int16_t language;  // language process number
};

class ASemaphore : public VArray {
 public:
  explicit ASemaphore(const unsigned char* name);  // owned by the current language process
  ~ASemaphore() override = default;

  bool Release();     // true when it is free afterwards (the caller then deletes it)
  bool ReleaseAll();  // every waiter woken, no owner; true when no operation still uses it
  bool IsHeldByOther() const;
  bool AddWaiter(int16_t* flag);
  void RemoveWaiter(int16_t* flag);

  const unsigned char* GetName() const { return fName; }
  int16_t GetOwner() const { return fOwner; }
  void SetOwner(int16_t owner) { fOwner = owner; }
  int32_t GetUseCount() const { return fUseCount; }
  void ChangeUse(int32_t delta) { fUseCount += delta; }

 private:
  unsigned char fName[32];
  int16_t fOwner;
  int32_t fUseCount = 0;
};

class ASemaList : public VObjectPtrArray {
 public:
  ASemaList() : VObjectPtrArray(5, true, false) {}
  ~ASemaList() override = default;

  int32_t Find(const unsigned char* name);  // index, or -(insertion index) - 1 when absent
  int16_t OwnerOf(const unsigned char* name);
  void ReleaseProcessSemaphores(int16_t languageNumber);
  ASemaphore* At(int32_t index) const { return static_cast<ASemaphore*>(GetObject(index)); }
  bool Insert(ASemaphore* semaphore);  // at its place by name
  void RemoveAndDelete(int32_t index);
  int32_t GetOperationCount() const { return fOperations; }
  int32_t CompareElements(const void* a, const void* b) const override;

 private:
  int32_t fOperations = 0;
};

// A name of more than 30 characters acts as its first 31 (30 when the 31st byte begins a
// two-byte character), in 32 bytes whose rest is zero; a name that begins with "$" is local.
void CutSemaphoreName(const unsigned char* name, unsigned char* cut);
bool IsLocalSemaphoreName(const unsigned char* name);

ASemaList* GetSemaphoreList(bool create);
void DisposeSemaphoreList();
int16_t SemaphoreOwner(const unsigned char* name);
void ReleaseAllSemaphoresOf(int16_t languageNumber);
// Those of the running language process.
void ReleaseCurrentProcessSemaphores();
int16_t SemaphoreStatus(const unsigned char* name);

// The language's take and release over these operations: a wait of t ticks waits at most t ticks
// for the semaphore; 0 does not wait.
bool TakeSemaphore(const unsigned char* name, uint32_t waitTicks);
bool ReleaseSemaphore(const unsigned char* name);
