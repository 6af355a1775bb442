// CodeDescriptorsFuzz: code descriptors read from interface-object streams, as a stored breakpoint
// or watch hands them over: the kind, then the content of its class (code number, kind, table
// references with their subtable paths, form numbers, object names), then resolved, named and
// compared with a copy of itself. Two tables, the first with a subtable, give the paths somewhere
// to lead. An input is a switch byte (bit 0: the stream's numbers are swapped) and the stream's
// bytes. The seeds are descriptors of every class, written by their own writer.
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartValues.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VHandleStreamVIT.h"

namespace {

TbHandle gTables[3] = {nullptr, nullptr, nullptr};

std::vector<uint8_t> BytesOf(const ACodeDesc& d, bool swapped) {
  VHandleStreamVIT stream;
  WriteCodeDescWithKind(stream, d);
  TbHandle h = nullptr;
  stream.DetachHandle(&h);
  std::vector<uint8_t> bytes(1, uint8_t(swapped ? 1 : 0));
  if (h && *h) bytes.insert(bytes.end(), *h, *h + TbGetHandleSize(h));
  if (swapped)
    for (size_t i = 1; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  if (h) TbDisposeHandle(h);
  return bytes;
}

}  // namespace

void FuzzStartUp() {
  StartValuesForFuzzing();
  gTables[0] = NewTableDescriptor(1, 2);
  gTables[1] = NewTableDescriptor(2, 1);
  gTables[2] = NewTableDescriptor(0, 1);
  SetFieldType(gTables[0], 2, kFieldSubtable);
  SetDescriptorSubtable(gTables[0], 2, gTables[2]);
  SetTableDescriptor(1, gTables[0]);
  SetTableDescriptor(2, gTables[1]);
}

std::vector<FuzzSeed> FuzzSeeds() {
  const unsigned char form[] = "\005Input", object[] = "\006bTotal";
  std::vector<std::unique_ptr<ACodeDesc>> descriptors;
  descriptors.push_back(std::make_unique<AProcDesc>(12, true));
  descriptors.push_back(std::make_unique<AScriptDynaDesc>(gTables[2], 1101, 7, form, object));
  descriptors.push_back(std::make_unique<ALayoutDesc>(gTables[0], 0));
  descriptors.push_back(std::make_unique<AFileFormulaDesc>(gTables[1]));
  descriptors.push_back(std::make_unique<ADBProcDesc>(3));
  descriptors.push_back(std::make_unique<ATriggerDesc>(gTables[2]));
  std::vector<FuzzSeed> seeds;
  for (size_t i = 0; i < descriptors.size(); ++i) {
    seeds.push_back({"kind-" + std::to_string(descriptors[i]->GetKind()), BytesOf(*descriptors[i], false)});
    seeds.push_back({"swapped-kind-" + std::to_string(descriptors[i]->GetKind()), BytesOf(*descriptors[i], true)});
  }
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return;
  // Swapped: a head whose byte-order mark asks for the other order goes before the bytes.
  const bool swapped = (data[0] & 1) != 0;
  const uint8_t head[4] = {1, 0, 0, 5};
  std::vector<uint8_t> bytes;
  if (swapped) bytes.assign(head, head + 4);
  bytes.insert(bytes.end(), data + 1, data + size);
  TbHandle handle = NewMemHandle(int32_t(bytes.size()));
  if (!handle) return;
  if (!bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
  VHandleStreamVIT stream;
  stream.AttachHandle(handle);
  if (swapped) stream.ReadHeader();
  ACodeDesc* read = nullptr;
  if (ReadCodeDescWithKind(stream, &read) != 0 || !read) return;
  std::unique_ptr<ACodeDesc> descriptor(read);
  unsigned char name[256];
  descriptor->GetName(name, 255, false);
  std::unique_ptr<ACodeDesc> copy(descriptor->Clone());
  if (copy) descriptor->IsEqual(*copy);
}
