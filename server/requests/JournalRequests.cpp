// The requests about the journal and the data file: the journal opened, created or stopped (an
// empty name), the journal's name, the data file's path. A journal is named relative to the
// database folder and may be none of the database's other files (ServerFilePaths); only a user with
// design access may change it.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/DataFileSegments.h"
#include "server/index/Journal.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerFilePaths.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"

namespace {

constexpr int32_t kMostPathBytes = 255;

std::string PathOfSpec(const TbFileSpec& spec) {
  char path[1024];
  return TbFileSpecToPath(&spec, path, sizeof path) == 0 ? std::string(path) : std::string();
}

void ChangeJournal(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const uint8_t n = in.Take<uint8_t>();
  if (in.Short() || n > in.Remaining()) return (void)ServerReplyStatus(kBadRequestData);
  const std::string name(reinterpret_cast<const char*>(in.Rest()), n);
  if (!SessionMayChangeStructure()) return (void)ServerReplyStatus(kNoDesignAccess);
  BeginEngineWork();
  if (name.empty()) {
    OpenJournal(nullptr);
    return (void)ServerReplyStatus(0);
  }
  const ServerFilePlace place = PlaceServerFile(name, true);
  if (place.status != 0) return (void)ServerReplyStatus(place.status);
  TbFileSpec spec{};
  const TbOSErr made = TbPathToFileSpec(place.path.c_str(), &spec);
  if (made != 0 && !(made == kTbFnfErr && !place.exists)) return (void)ServerReplyStatus(kBadRequestData);
  ServerReplyStatus(OpenJournal(&spec));
}

// The bytes of the open journal's path (at most 255); no data without a journal.
void JournalName(const uint8_t*, int32_t) {
  const JournalState journal = CurrentJournalState();
  if (!journal.inUse) return (void)ServerReplyStatus(0);
  const int32_t n = std::min<int32_t>(int32_t(journal.path.size()), kMostPathBytes);
  ServerReply(journal.path.data(), n, kReplyFinal);
}

// The data file's path, length-prefixed.
void DataFilePath(const uint8_t*, int32_t) {
  const SegmentInfo* first = Segment(1);
  const std::string path = first ? PathOfSpec(first->spec) : std::string();
  if (path.empty() || path.size() > size_t(kMostPathBytes)) return (void)ServerReplyStatus(kRequestRefused);
  uint8_t text[kMostPathBytes + 1];
  text[0] = uint8_t(path.size());
  std::memcpy(text + 1, path.data(), path.size());
  ServerReply(text, int32_t(path.size()) + 1, kReplyFinal);
}

}  // namespace

void InstallJournalRequestHandlers() {
  SetServerRequestHandler(kRequestChangeJournal, ChangeJournal);
  SetServerRequestHandler(kRequestJournalName, JournalName);
  SetServerRequestHandler(kRequestDataFilePath, DataFilePath);
}
