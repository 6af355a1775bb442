// WebLog: one line per request in the Common Log Format, appended to the file item 5 of the web
// texts names ("Web log.txt") in the database's folder while the 'wlog' setting is on. Lines collect
// in memory and go to the file past 2 KB and when the server stops; the file is only appended to,
// and a line a kill or a full disk left unfinished goes when the log opens, so the file holds whole
// lines only and a kill loses at most the lines in memory. Credentials never reach it: only the user
// name is written, with blanks made "_", and the peer's request line cannot forge a line.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct WebLogEntry {
  bool valid = false;
  uint32_t client = 0;
  std::string user;
  time_t when = 0;
  std::string requestLine;
  int32_t status = 200;
  int64_t size = 0;
};

void OpenWebLog(bool on);
void BeginLogEntry(WebLogEntry& entry, uint32_t client, const std::string& head);
void EndLogEntry(WebLogEntry& entry, int32_t status, int64_t size, const std::string& user);
// The line of an entry, as the log holds it (without the line feed).
std::string FormatLogLine(const WebLogEntry& entry, long zoneHours);
void WriteLogEntry(const WebLogEntry& entry);
void FlushWebLog(bool force);
void CloseWebLog();
std::string WebLogPath();
