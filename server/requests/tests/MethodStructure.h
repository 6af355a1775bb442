// MethodStructure: a structure file in a folder of its own holding project methods the test writes
// as text, made the current pseudo-resource file, so that a server or a client finds its methods.
// A server's process, which ends by a signal, puts it in the database folder that the test removes.
#pragma once

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "language/core/MethodLookup.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

class MethodStructure {
 public:
  // In a folder of its own when none is given.
  explicit MethodStructure(const std::string& folder = "") {
    if (!gPseudoResManager) InitPseudoResources();
    const std::string in = folder.empty() ? fOwnFolder.emplace().Path() : folder;
    TbFileSpec spec{};
    TbPathToFileSpec((in + "/structure.q9b").c_str(), &spec);
    fFile = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    UsePseudoResFile(fFile);
  }
  ~MethodStructure() {
    ClosePseudoResFile(fFile, false);
    LoadMethodNameList();
  }

  bool Open() const { return fFile > 0; }

  // A project method; attributes is its attribute byte (bit 0: hidden).
  void Add(int16_t number, const std::string& name, const std::vector<std::string>& lines, uint8_t attributes = 0) {
    Replace(TbFourCC("CCQ9"), number, AssembleMethod(lines));
    std::vector<uint8_t> entry(kMethodEntrySize, 0);
    entry[0] = uint8_t(name.size());
    std::memcpy(entry.data() + 1, name.data(), name.size());
    std::memcpy(entry.data() + 32, &number, 2);
    entry[34] = attributes;
    fList[number] = entry;
    std::vector<uint8_t> list;
    for (const auto& [n, e] : fList) list.insert(list.end(), e.begin(), e.end());
    Replace(kMethodListType, 0, list);
    LoadMethodNameList();
  }

 private:
  void Replace(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
    if (TbHandle old = Get1PseudoResource(type, id)) {
      RemovePseudoResource(old);
      TbDisposeHandle(old);
    }
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    AddPseudoResource(h, type, id);
  }

  std::optional<TempFolder> fOwnFolder;
  int16_t fFile = 0;
  std::map<int16_t, std::vector<uint8_t>> fList;
};
