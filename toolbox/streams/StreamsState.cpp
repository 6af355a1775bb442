/*
 * Owns the single StreamsState record and hands it out by reference. The older global names are
 * bound to its fields, so a write through the name or the record is seen by both. The reset is
 * registered with the program's state layer and works on the same fields.
 */
#include "toolbox/streams/StreamsState.h"

#include "platform/state/ProgramState.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileLengths.h"
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/VDesignResFile.h"

namespace {

// Constant-initialised, so that code run by other files' static initialisers finds it ready.
constinit StreamsState gState{};

// Nothing reads this constant; initialising it is what registers the reset.
[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("toolbox/streams", ResetStreamsState);

}  // namespace

// Defined here because destroying the unique_ptr to VDesignResFile needs the complete class, which
// the header only declares.
StreamsState::~StreamsState() = default;

StreamsState& CurrentStreamsState() { return gState; }

void ResetStreamsState() {
  gState.pseudoRes.error = 0;
  gState.pseudoRes.written = false;
  gState.mirrors.refreshed = false;
  gState.mirrors.lastLongPoll = 0;
  gState.mirrors.longPollDone = false;
  gState.mirrors.rereadRunning = false;
  gState.mirrors.rereadAgain = false;
  // Puts the look-up back to not running; a handle held in it is forgotten, not disposed of.
  gState.changes.cacheLookUp = CacheLookUp{};
  gState.swapOverrun = false;
  gState.chunkStreamError = 0;
}

// As these are references, the reset reaches them too: after it PseudoResError reads 0, while
// PseudoResOnServer keeps its value.
int16_t& PseudoResError = gState.pseudoRes.error;
bool& PseudoResWritten = gState.pseudoRes.written;
bool& PseudoResOnServer = gState.pseudoRes.onServer;
CPseudoResManager*& gPseudoResManager = gState.pseudoRes.manager;
VPtrArray*& gAllPseudoResFiles = gState.pseudoRes.allFiles;
CPseudoResFile*& gStructurePseudoResFile = gState.pseudoRes.structureFile;
int32_t& gPseudoResClockOffset = gState.pseudoRes.clockOffset;
uint16_t& gPseudoResDataMark = gState.pseudoRes.dataMark;
int32_t& gPseudoResPollInterval = gState.pseudoRes.pollInterval;
bool& gPseudoResLoad = gState.pseudoRes.load;

ApplicationVersionCodes& gApplicationVersionCodes = gState.mirrors.versionCodes;
int32_t& gServerStructureRef = gState.mirrors.serverStructureRef;
int32_t& gServerAlternateRef = gState.mirrors.serverAlternateRef;
bool& PseudoResRefreshed = gState.mirrors.refreshed;

uint64_t& gPseudoResChangeStamp = gState.changes.changeStamp;
uint64_t& gPseudoResHandOuts = gState.changes.handOuts;

bool& SwapOverrunFlag = gState.swapOverrun;
bool& FileLengthBySeeking = gState.fileLengthBySeeking;
