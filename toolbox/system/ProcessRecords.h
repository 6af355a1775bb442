// ProcessRecords: the language state of each process as the scheduler sees it. The taskuser list
// holds one record per language process (numbered from 1); a running process has a full
// `taskuser`, an ended one keeps a small `TaskUserBasic` with its identity so that it can still be
// listed, and its entry can be reused. The language core owns what a taskuser holds beyond the
// fields declared here, which are the ones the scheduler reads.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"
#include "toolbox/system/ProcessProgress.h"
#include "toolbox/values/VObject.h"

class VQ9Variables;

class TaskUserBasic : public VObject {
 public:
  TaskUserBasic() = default;
  TaskUserBasic(const TaskUserBasic& other);
  TaskUserBasic& operator=(const TaskUserBasic&) = delete;
  ~TaskUserBasic() override = default;

  virtual bool IsFullRecord() const { return false; }

  uint8_t fInactive = 1;  // not bound to a running process
  uint8_t fKept = 0;      // not reused for a new process
  int16_t fProcessNumber = 0;
  int16_t fLanguageNumber = 0;  // position in the taskuser list
  unsigned char fName[32] = {0};
  uint8_t fShown = 1;  // the process shows its windows
  uint8_t fNoHandlerCalls = 0;  // window handlers may not run inside the process now
  uint8_t fLanguageFlagA = 0;
  uint8_t fLanguageFlagB = 0;
  int32_t fStateWord = 0;
  uint8_t fAbortRequested = 0;
  uint8_t fLanguageFlagC = 0;
};

// Kind codes of system processes that the process menu lists even without windows.
enum : int32_t {
  kProcessKindSystemA = -1,
  kProcessKindSystemB = -7,
  kProcessKindSystemC = -8,
};

class taskuser : public TaskUserBasic {
 public:
  taskuser() = default;
  ~taskuser() override = default;

  bool IsFullRecord() const override { return true; }

  uint8_t fRunsDespiteExclusivity = 0;
  uint8_t fWakeOnQuit = 0;        // a server-request wait ends when the program quits
  uint8_t fSecondAbortMark = 0;   // server: an input-output wait ends for it
  uint8_t fAlertFlag = 0;
  uint8_t fCreatingProcess = 0;   // the shell is creating another process from this one
  TbWindowPtr fFrontWindow = nullptr;
  TbWindowPtr fDialogWindow = nullptr;  // the process's current dialog window
  // The window the process's messages are written in line by line (null: they go to the program's
  // message box), and the pen there: left edge and top of the current line, in pixels.
  TbWindowPtr fMessageWindow = nullptr;
  int32_t fMessagePenH = 0;
  int32_t fMessagePenV = 0;
  void* fFormRecord = nullptr;
  int32_t fKindCode = 0;
  ProcessProgress fProgress;
  // The dialog and process code's two modal flags: while either is set, a program-wide mode turns
  // the relief effects of the interface off (LookDrawsRelief).
  uint8_t fModalFlags[2] = {0, 0};
  // The three variable-scope flags: a dialog context sets them to 1, 1, 0 while its variable table
  // is the process's current one, and puts them back when it is left.
  uint8_t fVariableScopeFlags[3] = {0, 0, 0};
  // The creation's marks: the creator waits while the start mark is set (the new process clears it
  // once it runs), a process that cannot start sets the failure mark; the sequence number counts
  // every record started; the stack flag is set for a stack size given positive.
  uint8_t fStartPending = 0;
  uint8_t fStartFailed = 0;
  int32_t fSequenceNumber = 0;
  uint8_t fPositiveStack = 0;
  // The table and variable hook outside the dialog scopes, which a suspended dialog scope goes back to.
  VQ9Variables* fOuterVariables = nullptr;
  void (*fOuterVariableHook)(void* parameterBlock) = nullptr;
};

// A new record, inactive: a copy of the old one's identity, or a new taskuser when old is null.
// Null when memory is short.
TaskUserBasic* NewProcessRecord(const TaskUserBasic* old);
// Puts a small copy of the entry's record (a new taskuser for an empty entry) into the entry and
// deletes the old record; answers the record the entry now holds, null when none could be made
// (the entry is then unchanged).
TaskUserBasic* ReplaceProcessRecord(TaskUserBasic** entry);
void SetProcessRecordValue(int16_t languageNumber, int32_t kindCode);

// The taskuser list.
int16_t TaskUserListCount();
TaskUserBasic* TaskUserListAt(int16_t position);      // null outside 1..count
TaskUserBasic** TaskUserListEntry(int16_t position);  // stays valid until the list grows
int16_t AppendTaskUserEntry();                        // an empty entry; its position, 0 on failure
int16_t FindReusableTaskUserEntry();                  // first inactive record not kept, 0 = none
// The record becomes the running process's: an ended record that still carries the number gives
// it up, so that a number names one record only.
void BindProcessRecord(taskuser* record, int16_t processNumber);
int16_t FindRecordOfProcess(int16_t processNumber);   // position of its active record, 0 = none
taskuser* FullRecordAt(int16_t position);             // the active taskuser at that position, or null
void DisposeTaskUserList();
