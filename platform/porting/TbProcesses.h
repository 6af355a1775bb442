// TbProcesses: the running processes of the machine as the porting layer lists them: a serial number
// for each (the system's process id in the low word), walked in ascending order, and an information
// record of each. The programs of this system carry the application type and their creator code;
// every other process has type and creator 0.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct TbProcessSerialNumber {
  uint32_t highLongOfPSN;
  uint32_t lowLongOfPSN;  // the process id
};

constexpr uint32_t kTbNoProcess = 0;  // the serial number (0, 0) starts a walk

// The information record keeps the classic order and is 60 bytes in the 32-bit layout; here its three
// pointers are pointer-sized. The caller sets the length and the two optional out-buffers.
struct TbProcessInfoRec {
  uint32_t processInfoLength;           // sizeof(TbProcessInfoRec), set by the caller
  unsigned char* processName;           // null, or a 32-byte buffer for the length-prefixed name
  TbProcessSerialNumber processNumber;
  TbTypeCode processType;
  TbTypeCode processSignature;          // the creator code
  uint32_t processMode;
  void* processLocation;                // always null: no process shares our address space
  uint32_t processSize;                 // bytes of virtual memory, at most 0xFFFFFFFF
  uint32_t processFreeMem;
  TbProcessSerialNumber processLauncher;  // the parent process
  uint32_t processLaunchDate;           // ticks of TbTickCount when it started (wrapping)
  uint32_t processActiveTime;           // ticks of processor time used
  TbFileSpec* processAppSpec;           // null, or filled with the program's file when it can be read
};

constexpr TbTypeCode kTbApplicationType = 0x4150504C;  // 'APPL'
constexpr TbTypeCode kTbClientCreator = 0x51392B36;    // 'Q9+6'
constexpr TbTypeCode kTbServerCreator = 0x51393E36;    // 'Q9>6'

// The process after the given one ((0, 0) for the first); -600 when there is none.
TbOSErr TbNextProcess(TbProcessSerialNumber* process);
// -600 when the process does not run (any more); -50 without a record or with a short length.
TbOSErr TbProcessInfo(const TbProcessSerialNumber* process, TbProcessInfoRec* info);
