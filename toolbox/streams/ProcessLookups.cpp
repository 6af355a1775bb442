// ProcessLookups: one walk over the porting layer's processes; a process that ends while it is
// walked is passed over.
#include "toolbox/streams/ProcessLookups.h"

#include "platform/porting/TbErrors.h"

namespace {

template <typename Matches>
TbOSErr FindProcess(TbProcessSerialNumber* found, Matches matches) {
  TbProcessSerialNumber process{0, kTbNoProcess};
  while (TbNextProcess(&process) == kTbNoErr) {
    TbProcessInfoRec info{};
    info.processInfoLength = sizeof info;
    if (TbProcessInfo(&process, &info) != kTbNoErr || !matches(info)) continue;
    if (found) *found = process;
    return kTbNoErr;
  }
  return kTbProcNotFound;
}

}  // namespace

TbOSErr FindProcessBySignature(TbProcessSerialNumber* process, TbTypeCode type, TbTypeCode creator) {
  return FindProcess(process, [&](const TbProcessInfoRec& info) {
    return info.processType == type && info.processSignature == creator;
  });
}

TbOSErr FindProcessByCreator(TbTypeCode creator, TbProcessSerialNumber* process) {
  return FindProcess(process, [&](const TbProcessInfoRec& info) { return info.processSignature == creator; });
}
