// CPseudoResManager: the chain of open pseudo-resource files, most recent first, with the current
// file that receives new resources; searches over the chain; and the module state the files share
// (the last error, the list of every file object, the structure's file, the clock offset).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class CPseudoCustResFile;
class CPseudoResFile;
class CPseudoResVisitor;
class VLongArray;
class VPtrArray;
class VWordArray;

class CPseudoResManager : public VObject {
 public:
  CPseudoResManager() = default;
  CPseudoResManager(const CPseudoResManager&) = delete;
  CPseudoResManager& operator=(const CPseudoResManager&) = delete;

  // Slots in order.
  virtual bool AddResource(TbHandle data, TbTypeCode type, int16_t id, bool convert);
  virtual bool WriteNewResource(const void* data, int32_t length, TbTypeCode type, int16_t id, uint32_t stamp);
  virtual TbHandle GetResource(TbTypeCode type, int16_t id, bool includeProtected);
  virtual bool VisitResource(TbTypeCode type, int16_t id, bool includeProtected, CPseudoResVisitor& visitor);
  virtual int16_t GetNamedResourceID(TbTypeCode type, const unsigned char* name, bool includeProtected);
  virtual bool GetResourceName(TbTypeCode type, int16_t id, unsigned char* name);
  virtual bool SetResourceName(TbTypeCode type, int16_t id, const unsigned char* name);
  virtual TbHandle GetResourceNames(TbTypeCode type);
  virtual VWordArray* GetResourceIDs(TbTypeCode type);
  virtual VLongArray* GetTypes();
  virtual int32_t GetResourceSize(TbTypeCode type, int16_t id);
  virtual bool ChangedResource(TbHandle data);
  virtual TbHandle FindResourceHandle(TbTypeCode type, int16_t id);
  virtual CPseudoResFile* FileOfHandle(TbHandle data);

  void JoinChain(CPseudoResFile* file);  // at the head, and current
  void Unlink(CPseudoResFile* file);
  bool MakeCurrent(int16_t refNum);
  CPseudoResFile* FileOfRef(int16_t refNum);
  CPseudoResFile* FileOfServerRef(int32_t serverRef, const CPseudoResFile* orObject = nullptr);
  CPseudoResFile* FileWith(TbTypeCode type, int16_t id, bool includeProtected);
  void UpdateAll();
  int32_t Purge(int32_t wantedBytes);
  CPseudoCustResFile* GetAlternateFile(CPseudoResFile* file, TbTypeCode creator);

  CPseudoResFile* Current() const { return fCurrent; }
  CPseudoResFile* Head() const { return fHead; }
  bool InChain(const CPseudoResFile* file) const;

 private:
  CPseudoResFile* fCurrent = nullptr;
  CPseudoResFile* fHead = nullptr;
};

// Module state, one per program.
extern int16_t& PseudoResError;               // the outcome of the last operation, 0 when done
extern bool& PseudoResWritten;                // set by writes that the periodic update should follow
extern bool& PseudoResOnServer;               // the server's build of the behaviour (set before start-up)
extern CPseudoResManager*& gPseudoResManager;  // null before InitPseudoResources
extern VPtrArray*& gAllPseudoResFiles;        // every file object, in creation order
extern CPseudoResFile*& gStructurePseudoResFile;
extern int32_t& gPseudoResClockOffset;        // seconds to subtract from local time for the server's
extern uint16_t& gPseudoResDataMark;
extern int32_t& gPseudoResPollInterval;       // ticks between the client's polls of the server
extern bool& gPseudoResLoad;                  // the server's switch of SetPseudoResLoad

// Sets the error only while the manager exists, as every operation does.
inline void SetPseudoResError(int16_t error) {
  if (gPseudoResManager) PseudoResError = error;
}
