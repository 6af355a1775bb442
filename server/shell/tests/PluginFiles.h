// PluginFiles: real plug-in files for the tests of the plug-in loading: a plug-in's resource file
// (its 'QBNX' with its number, name and command list, its commands, its themes when it has some
// and one 'ExtW' file type) and a
// plug-in file NAME.Q9X (one of the libraries built beside these tests) with NAME.RSR beside it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/porting/TbFileTypes.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"

struct Plugin {
  std::string library;  // the built library to copy, empty for none
  int16_t number;
  std::string name;
  std::vector<std::string> commands;
  std::vector<std::string> themes = {};  // 'THM#' of its number when not empty
  std::string commandThemes = {};        // 'FON#' of its number when not empty: each command's theme
};

inline void WritePluginResources(const std::string& path, const Plugin& p) {
  const int16_t saved = TbCurResFile();
  const int16_t ref = CreateOpenResFile(path);
  ASSERT_NE(ref, -1) << path;
  TbUseResFile(ref);
  // In the host's order: the porting layer writes it big-endian, as a plug-in's file holds it.
  const int16_t list = p.number, count = 1;
  TbHandle h = TbNewHandle(10);
  std::memset(*h, 0, 10);
  std::memcpy(*h, &count, 2);
  std::memcpy(*h + 8, &list, 2);
  unsigned char name[256];
  name[0] = uint8_t(p.name.size());
  std::memcpy(name + 1, p.name.data(), p.name.size());
  TbAddResource(h, TbFourCC("QBNX"), p.number, name);
  TbAddResource(MakeStringList(p.commands), kTbTypeStringList, list, reinterpret_cast<const unsigned char*>("\0"));
  if (!p.themes.empty()) TbAddResource(MakeStringList(p.themes), TbFourCC("THM#"), p.number, name);
  if (!p.commandThemes.empty()) {
    TbHandle bytes = TbNewHandle(int32_t(p.commandThemes.size()));
    std::memcpy(*bytes, p.commandThemes.data(), p.commandThemes.size());
    TbAddResource(bytes, TbFourCC("FON#"), p.number, reinterpret_cast<const unsigned char*>("\0"));
  }
  TbFileTypeEntry type{};
  type.type = TbFourCC("SMPL");
  std::memcpy(type.extension, "smp", 3);
  std::strcpy(type.description, "Sample files");
  TbHandle types = TbNewHandle(sizeof type);
  std::memcpy(*types, &type, sizeof type);
  TbAddResource(types, TbFourCC("ExtW"), 128, reinterpret_cast<const unsigned char*>("\0"));
  TbCloseResFile(ref);
  TbUseResFile(saved);
}

inline void PutPluginFile(const std::string& folder, const std::string& name, const Plugin& p) {
  std::filesystem::create_directories(folder);
  if (!p.library.empty()) std::filesystem::copy_file(p.library, folder + "/" + name + ".Q9X");
  WritePluginResources(folder + "/" + name + ".RSR", p);
}
