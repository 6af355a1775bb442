// ServerProcessRecord: what the server keeps for each process that serves a client: its number and
// connection, the user its session bound to it, the request it is serving, the reply it owes, the
// notices waiting to go out before its next reply, and its counters. The record of the running
// process is found from the running process's number, so that every switch changes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/requests/NoticeQueue.h"

struct ServerProcessRecord {
  int16_t number = 0;
  int16_t component = 1;
  int32_t connection = 0;
  uint32_t peer = 0;
  bool reversed = false;          // the client's order is not ours (the client converts; noted only)
  uint32_t sessionKey = 0;
  bool sessionOpen = false;
  int16_t user = -1;              // the session's user; -1 before the session
  std::string userName;
  std::string stationName;
  int16_t currentCode = 0;
  const uint8_t* currentData = nullptr;
  int32_t currentLength = 0;
  uint32_t lastRequestTick = 0;
  uint64_t arrival = 0;            // of the connections accepted, the how-manyth
  bool askedToLeave = false;      // made room for a newer connection before its session opened
  bool replyOwed = false;
  bool broken = false;            // the connection failed: the process ends
  int32_t dataWait = 0;           // the scheduler's I/O wait while no request is there
  bool waitingForRequest = false;  // asleep on dataWait between requests
  int16_t lastStatus = 0;         // the status of the last reply sent
  int32_t bytesOut = 0;           // of the current request's replies
  NoticeQueue notices;
  std::vector<uint8_t> requestData;  // the data of the request being received or served
  std::vector<uint8_t> readOnlyTables;  // table t at t - 1: its records load without a lock
  uint64_t requestCount = 0;
  bool structureMirrored = false;  // the client's mirror of the structure is open
};

// The running process's record, null when it serves no client.
ServerProcessRecord* CurrentServerProcess();
ServerProcessRecord* ServerProcessOf(int16_t process);
ServerProcessRecord& NewServerProcessRecord(int16_t process);
void ForgetServerProcessRecord(int16_t process);
// The processes serving clients, in number order.
std::vector<int16_t> ServerClientProcesses();
// The bytes the request buffers of every client process hold together beyond `allowance` each.
size_t HeldRequestBytesBeyond(size_t allowance);
// A notice for every client process but `except` (0: all), sent before each one's next reply.
void QueueNoticeForClients(int16_t status, const std::vector<uint8_t>& data, int16_t except);
