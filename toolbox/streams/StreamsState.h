// StreamsState: the streams' mutable state in one record, reached through CurrentStreamsState(): the
// pseudo-resource files' module state and the mirrors', the change register, the byte-swap templates,
// the resource watchers and the engine's resource files. The record is constant-initialised, so that
// the older globals (gPseudoResManager, PseudoResError, ...) are references bound before any code runs;
// what cannot be made constantly (hash sets, the engine's environment) is made at its first use.
// ResetStreamsState puts back what a call leaves (errors, flags, a look-up or a poll under way); the
// files, the tables and the settings made at start belong to the program, which closes them.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/ResourceWatchers.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/VStrInMem.h"

class CPseudoResManager;
class VDesignResFile;
class VPtrArray;
struct ByteSwapTemplate;

constexpr int16_t kFirstRemoteForkRef = 32000;  // the mirrors' fork numbers start here

constexpr int32_t kSwapKeywordCount = 17;  // kinds 1 to 17, items 2 to 18 of the list
constexpr int32_t kSwapKeywordSize = 34;   // at most 33 characters each

struct SwapTemplateTable {
  TbHandle table = nullptr;  // ByteSwapTemplate* by number - 1
  int32_t count = 0;
  TbHandle text = nullptr;   // the text the templates were read from, kept
  std::vector<ByteSwapTemplate*> parsed;  // every top-level node read, to free them on a new load
  bool keywordsLoaded = false;
  unsigned char keywords[kSwapKeywordCount][kSwapKeywordSize] = {};
};

// A cache's look-up running: its hand-outs wait here, the last one (its answer) kept back.
struct CacheLookUp {
  bool running = false;
  TbHandle held = nullptr;
  int times = 0;  // the held handle's hand-outs in the look-up
};

struct ResourceWatcher {
  TbTypeCode type;
  ResourceWatchProc routine;
  void* data;
  int16_t value;
};

struct EngineEnvironment {
  bool compiled = false;
  bool programFolder = false;
  VStr<255> structureName;
  std::unique_ptr<VMacResFile> engineResFile;
  std::unique_ptr<VMacResFile> auxResFile;
};

// The pseudo-resource files' module state (CPseudoResManager.h names each global).
struct PseudoResModuleState {
  int16_t error = 0;                       // PseudoResError
  bool written = false;                    // PseudoResWritten
  bool onServer = false;                   // PseudoResOnServer
  CPseudoResManager* manager = nullptr;    // gPseudoResManager
  VPtrArray* allFiles = nullptr;           // gAllPseudoResFiles
  CPseudoResFile* structureFile = nullptr; // gStructurePseudoResFile
  int32_t clockOffset = 0;                 // gPseudoResClockOffset
  uint16_t dataMark = kPseudoResDataMark;  // gPseudoResDataMark
  int32_t pollInterval = 480;              // gPseudoResPollInterval
  bool load = true;                        // gPseudoResLoad
  int16_t nextRefNum = 1;
};

// The mirrors' state (PseudoResRemote.h names each global).
struct PseudoResMirrorState {
  // In this system the three codes share their low 16 bits: a cache is kept only when this version
  // wrote it.
  ApplicationVersionCodes versionCodes{0x00130001, 0x00130001, 0x00130001};  // gApplicationVersionCodes
  int32_t serverStructureRef = 0;          // gServerStructureRef
  int32_t serverAlternateRef = 0;          // gServerAlternateRef
  bool refreshed = false;                  // PseudoResRefreshed
  int16_t nextRemoteForkRef = kFirstRemoteForkRef;
  uint32_t lastLongPoll = 0;
  bool longPollDone = false;
  bool rereadRunning = false;              // ReadPseudoResMirrorsAgain under way
  bool rereadAgain = false;
};

// The change register and the hand-outs of loaded data (PseudoResChanges.h).
struct PseudoResChangeState {
  uint64_t changeStamp = 1;                // gPseudoResChangeStamp
  uint64_t handOuts = 0;                   // gPseudoResHandOuts
  std::unique_ptr<std::unordered_set<TbHandle>> handedOut;  // made at the first hand-out
  CacheLookUp cacheLookUp;
  TbHandle root = nullptr;                 // the tree of changed resources
};

class Security;

// The secure-socket library's binding (SecureSocketLibrary.h).
struct SecureSocketState {
  bool loaded = false;            // SecureSocketLoaded
  void* module = nullptr;         // the library, as the system's loader answered it
  Security* object = nullptr;     // SecureSocketObject
  char certificatePath[256] = {};
  char keyPath[256] = {};
};

struct StreamsState {
  PseudoResModuleState pseudoRes;
  PseudoResMirrorState mirrors;
  PseudoResChangeState changes;
  SwapTemplateTable templates;
  bool swapOverrun = false;                // SwapOverrunFlag
  bool fileLengthBySeeking = false;        // FileLengthBySeeking
  int16_t chunkStreamError = 0;
  std::unique_ptr<std::vector<ResourceWatcher>> watchers;  // made with the first watcher
  std::unique_ptr<VDesignResFile> designResFile;  // the open structure's, as the toolbox sees it
  std::unique_ptr<EngineEnvironment> environment;  // made at its first reading
  bool programResourcesOpened = false;
  std::unique_ptr<VMacResFile> programResources;
  SecureSocketState secureSockets;  // the program's: no reset touches it

  constexpr StreamsState() = default;
  ~StreamsState();
};

StreamsState& CurrentStreamsState();

void ResetStreamsState();
