// VCommandMgr: the commands of one panel or window, numbered from 1 and loaded from an 'XCOM'
// resource; numbers 1 to 7 are the edit commands (1 undo, 2 redo, 5 paste ...), whose enabled
// states a frame's edit state gives bit by bit (bit 1 for command 1 up to bit 64 for command 7).
// The manager owns its commands.
#pragma once

#include <cstdint>

#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VObject.h"

class VCommand;
class VResourceFile;
class VString;

constexpr int32_t kFirstEditCommand = 1;
constexpr int32_t kLastEditCommand = 7;
constexpr int32_t kHighestCommandNumber = 32767;  // 'XCOM' entries above it are refused

class VCommandMgr : public VObject {
 public:
  explicit VCommandMgr(VResourceFile* file = nullptr, int16_t number = 0);
  ~VCommandMgr() override;
  VCommandMgr(const VCommandMgr&) = delete;
  VCommandMgr& operator=(const VCommandMgr&) = delete;

  // The 'XCOM' resource: a 16-bit count, then 36-byte entries of a 32-bit command number (0 an
  // empty entry; negative a radio group whose members are the 'XCOM' resource named by the entry's
  // name) and a 32-byte length-prefixed name, which may be a ":list,index" reference.
  void Load(VResourceFile& file, int16_t number);
  VCommand* GetCommand(int32_t number) const;  // null outside 1 to the count
  bool Reserve(int32_t count);                 // false when memory runs out
  void Clear();
  int32_t GetCount() const { return fCount; }
  // A new command (not a group) for a number no command has, the count grown to reach it; null for
  // a number below 1 or in use, or when no room can be made.
  VCommand* MakeCommand(int32_t number, const VString& text);
  // Deletes the command of a number from 1 to the count, if any, and clears its place.
  void DeleteCommand(int32_t number);

  // Names commands 1 and 2 and sets the enabled states of 1 to 7 from the bits; answers whether it
  // did (nothing with mode 0 and unchanged bits).
  bool SetEditStates(int32_t bits, const VString& undoText, const VString& redoText, int16_t mode);
  int32_t GetEditStates() const;
  bool IsEditCommandEnabled(int32_t number) const;

 private:
  VCommand** Slots() const;
  int32_t Capacity() const;
  bool AddCommand(int32_t number, const VString& name, bool isGroup, VCommand* group, int32_t* highest);
  // The entries of the list in the handle, its data locked by the caller.
  bool LoadEntries(VResourceFile& file, TbHandle list, const uint8_t* data, int32_t size, VCommand* group,
                   int32_t* highest);

  int32_t fCount = 0;
  VBlockRef fBlock = nullptr;
};
