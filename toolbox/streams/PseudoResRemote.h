// PseudoResRemote: the module side of the client's mirrors of the server's pseudo-resource files
// (opening the server's structure, change notices, polling) and the server's side that the
// requests share (the list of the files the server serves, the edit locks of its processes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/streams/CPseudoResFile.h"

class CPseudoResFile;

// The application's version codes (oldest and newest accepted, current), set at start-up; a
// cache file is kept only when its version's low 16 bits lie between the first two.
struct ApplicationVersionCodes {
  uint32_t oldest;
  uint32_t newest;
  uint32_t current;
};
extern ApplicationVersionCodes& gApplicationVersionCodes;

// Module state of the mirrors.
extern int32_t& gServerStructureRef;   // from the list of the server's files
extern int32_t& gServerAlternateRef;
extern bool& PseudoResRefreshed;       // cleared when RefreshResource starts, set when it replaced data
constexpr int32_t kPseudoResPollTicks = 480;
constexpr int32_t kPseudoResCompiledPollTicks = 1800;
constexpr uint32_t kPseudoResLongPollTicks = 3601;

// Asks the server for its files, mirrors its structure with the cache at the given file spec, and answers
// the mirror's reference number, or 0. The progress function is called through the comparison of the
// cache's copies with the server's map.
int16_t OpenServerStructure(const TbFileSpec& cacheSpec, PseudoResProgress progress = nullptr,
                            void* userData = nullptr);
// A notice the connection received: the file whose server reference it names applies it.
void ApplyPseudoResourceNotice(TbTypeCode type, int16_t id, int32_t serverFileRef, int16_t kind);
// More changed on the server than it kept for this client: every mirror compares its map with the
// server's and applies each difference.
void ReadPseudoResMirrorsAgain();
// Polls the server when the poll interval has passed since the last exchange; the long form when
// asked and 3,601 ticks have passed since the last long poll.
void PollPseudoResServer(bool longPollFirst);

// The server's side. A file is served only when it lies inside the database folder (the folder of
// the structure file), links resolved; the reference a client names is the file's own number.
CPseudoResFile* ServedPseudoResFile(int32_t reference);
struct ServedFileEntry {
  int32_t reference;
  TbTypeCode tag;
  int16_t refNum;
  std::string name;
};
std::vector<ServedFileEntry> ServedPseudoResFiles();  // newest first
// The database folder, links resolved; empty without a structure.
std::string ServedDatabaseFolder();
// The real path of a file or folder, links resolved; empty when it cannot be resolved.
std::string RealPathOf(const std::string& path);
// The edit-lock slots of the server, for the calling process `process`.
TbHandle ServerFetchForEditing(CPseudoResFile* file, TbTypeCode type, int16_t id, int16_t process, bool* busy);
bool ServerReleaseEditLock(CPseudoResFile* file, TbTypeCode type, int16_t id, int16_t process);
// A process of the server ended: the resources it edited are free.
void ReleasePseudoResEditLocks(int16_t process);
