// EventLog: the program's notable events (a database opened, the web server started or stopped,
// the language's event command, the server's own events) reported to the system's event log under
// the program's event source. The two top bits of an event code choose its type: 00 success,
// 01 information, 10 warning, 11 error.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "toolbox/system/CLogger.h"

// Codes in use.
constexpr uint32_t kEventDatabaseOpened = 2;
constexpr uint32_t kEventWebServerStarted = 3;
constexpr uint32_t kEventWebServerStopped = 4;
constexpr uint32_t kEventCommandInformation = 0x40000008;
constexpr uint32_t kEventCommandWarning = 0x80000006;
constexpr uint32_t kEventCommandError = 0xC0000007;
constexpr uint32_t kEventListenerError = 0xC0000009;
constexpr uint32_t kEventEngineWarning = 0x80000001;
constexpr uint32_t kEventTableFileRefused = 0x8000000A;  // the file's path and the reason

extern CLogger*& gEventLogger;  // null before start-up and after quit

// Makes the logger, registers the source with its message file (null: a library named after the
// source in the system folder), and answers the registration's status (0, or -1).
int16_t CreateEventLogger(const unsigned char* sourceName, const unsigned char* messageFile);
void DisposeEventLogger();
// Nothing without a logger.
void LogSystemEvent(uint32_t code, std::initializer_list<EventLogItem> items);
uint16_t EventTypeOfCode(uint32_t code);

// The source's entry among the event log's sources in the registry: its message file, and the
// types it supports when the file is the default one. 0, or -1 when the event log's key is missing
// or the entry cannot be written.
int16_t RegisterEventLogSource(const unsigned char* sourceName, const unsigned char* messageFile);
