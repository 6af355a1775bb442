// ServerFileSelectors: the files a plug-in keeps in the database folder on the server, in the
// client (the server answers -1 to these selectors): 100 reads the file named at 10 into a new
// handle at 266 (the caller's), 101 writes the bytes at the address at 266 (276 of them) as that
// file, created with the type at 280 and the creator at 284 when missing, and 127 makes sure the
// file exists (the creator at 280 and the type at 284), 272 answering 1 when it was there. The
// error of the request goes to 270. The server checks the name and the user's rights.
#include <cstring>
#include <vector>

#include "language/callback/SelectorTable.h"
#include "language/core/ClientRecordServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VHandleStream.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kSelReadServerFile = 100;
constexpr int16_t kSelWriteServerFile = 101;
constexpr int16_t kExisted = 1;

// The head (the name's first 33 characters, type, creator) and, unless for 133, the whole name
// as a text value.
std::vector<uint8_t> FileRequest(const uint8_t* name, uint32_t type, uint32_t creator, bool withText, bool* made) {
  std::vector<uint8_t> data(kServerFileHeadBytes, 0);
  const uint8_t headLength = name[0] < kServerFileNameBytes - 1 ? name[0] : uint8_t(kServerFileNameBytes - 1);
  data[0] = headLength;
  std::memcpy(data.data() + 1, name + 1, headLength);
  std::memcpy(data.data() + kServerFileType, &type, 4);
  std::memcpy(data.data() + kServerFileCreator, &creator, 4);
  *made = true;
  if (!withText) return data;
  VText text;
  text.FromMacPString(name);
  TbHandle stream = nullptr;
  VHandleStream writer(&stream);
  *made = writer.OpenWriting() == 0 && text.WriteToStream(writer, 0) == 0;
  const int32_t written = int32_t(writer.GetWrittenEnd());
  writer.CloseWriting(true);
  if (*made && stream) data.insert(data.end(), *stream, *stream + written);
  if (stream) TbDisposeHandle(stream);
  return data;
}

int16_t Send(int16_t request, const std::vector<uint8_t>& data, TbHandle* reply) {
  return Installed<ClientRecordServices>().request(request, data.data(), int32_t(data.size()), reply);
}

void SelReadServerFile(int16_t, EngineBlock& block) {
  block.handle = 0;
  bool made = false;
  const std::vector<uint8_t> data = FileRequest(block.text, 0, 0, true, &made);
  if (!made) {
    block.error = kCallBackNoMemory;
    return;
  }
  TbHandle reply = nullptr;
  block.error = Send(kRequestReadServerFile, data, &reply);
  if (block.error == 0 && !reply) reply = TbNewHandle(0);
  if (block.error != 0 && reply) {
    TbDisposeHandle(reply);
    reply = nullptr;
  }
  block.handle = reinterpret_cast<intptr_t>(reply);
}

void SelWriteServerFile(int16_t, EngineBlock& block) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(block.handle);
  const int32_t length = int32_t(block.second);
  if (length < 0 || (length > 0 && !bytes) || length > kMaxRequestBytes - kServerFileHeadBytes - 1024) {
    block.error = kBadRequestData;
    return;
  }
  bool made = false;
  std::vector<uint8_t> data = FileRequest(block.text, uint32_t(block.third), uint32_t(block.fourth), true, &made);
  if (!made) {
    block.error = kCallBackNoMemory;
    return;
  }
  if (length > 0) data.insert(data.end(), bytes, bytes + length);
  TbHandle reply = nullptr;
  block.error = Send(kRequestWriteServerFile, data, &reply);
  if (reply) TbDisposeHandle(reply);
}

void SelEnsureServerFile(int16_t, EngineBlock& block) {
  bool made = false;
  const std::vector<uint8_t> data = FileRequest(block.text, uint32_t(block.fourth), uint32_t(block.third), false, &made);
  TbHandle reply = nullptr;
  const int16_t status = Send(kRequestEnsureServerFile, data, &reply);
  if (reply) TbDisposeHandle(reply);
  block.first = status == kExisted ? 1 : 0;
  block.error = status == kExisted ? 0 : status;
}

const SelectorRow kRows[] = {
    {kSelReadServerFile, SelReadServerFile, SelectorSide::kClient},
    {kSelWriteServerFile, SelWriteServerFile, SelectorSide::kClient},
    {kSelEnsureServerFile, SelEnsureServerFile, SelectorSide::kClient},
};

}  // namespace

std::span<const SelectorRow> ServerFileSelectorRows() { return kRows; }
