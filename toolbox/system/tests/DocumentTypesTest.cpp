// The document types of string list 181: four items a type, ended by an empty extension or class
// name, the structure types opening in the program; registered into the user's data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/DocumentTypes.h"
#include "toolbox/system/ProgramKind.h"

namespace {

class DocumentTypes : public ResourceFilesFixture {};

TEST_F(DocumentTypes, FourItemsATypeUntilAnEmptyOne) {
  // The kind of program is a setting for the whole program and affects which types open, so the
  // server is chosen before the lists are read and the setting is put back at the end.
  SetProgramIsServer(true);
  struct Case {
    std::vector<std::string> items;
    std::vector<std::string> extensions;
    std::vector<bool> opens;
  } const kCases[] = {
      {{".Q9B", "Q9.Structure", "Q9 structure", ",1", ".Q9D", "Q9.Data", "Q9 data", ",3", ".Q9C", "Q9.Compiled",
        "Q9 compiled", ",2", ""},
       {".Q9B", ".Q9D", ".Q9C"},
       {true, true, false}},
      {{".q9b", "Q9.Structure", "lower case is not the structure's", ",1", ".Q9C", "", "no class ends it", ",2"},
       {".q9b"},
       {false}},
      {{"", "Q9.Nothing", "", ""}, {}, {}},
  };
  int16_t number = 0;
  for (const Case& c : kCases) {
    // A new resource file for each case, types1.rsr and so on, keeps the list of one case from
    // being found by the next.
    CreateAndOpen("types" + std::to_string(++number) + ".rsr");
    TbAddResource(MakeStringList(c.items), kTbTypeStringList, kDocumentTypesList, nullptr);
    const std::vector<HostDocumentType> types = ReadDocumentTypes();
    // This has to stop the test on a mismatch, because the loop below uses the positions of the
    // types read as positions in the expected lists.
    ASSERT_EQ(types.size(), c.extensions.size()) << number;
    for (size_t i = 0; i < types.size(); ++i) {
      EXPECT_EQ(types[i].extension, c.extensions[i]) << number;
      EXPECT_EQ(types[i].opens, c.opens[i]) << number << " " << types[i].extension;
    }
  }
  SetProgramIsServer(false);
}

// The server opens a structure given by the file manager; the client, whose argument is a server,
// names the types but opens none.
TEST_F(DocumentTypes, RegisteringWritesTheDesktopEntryOfTheRunningProgram) {
  TempFolder data;
  const char* before = std::getenv("XDG_DATA_HOME");
  // The text is copied because the setenv below may invalidate what getenv returned; afterwards
  // the pointer serves just to tell whether the variable was set.
  const std::string saved = before ? before : "";
  setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  CreateAndOpen("types.rsr");
  TbAddResource(MakeStringList({".Q9B", "Q9.Structure", "Q9 structure", ",1", ""}), kTbTypeStringList,
                kDocumentTypesList, nullptr);
  auto entryOf = [&](const char* program, bool server) {
    SetProgramIsServer(server);
    RegisterDocumentTypes(program);
    SetProgramIsServer(false);
    // If no entry was written the stream yields an empty text. That is why the client's entry is
    // checked for "Exec=" before the absence of "MimeType=" is taken to mean something.
    std::ifstream in(data / ("applications/q9-" + std::string(server ? "q9server" : "q9client") + ".desktop"));
    std::ostringstream entry;
    entry << in.rdbuf();
    return entry.str();
  };
  const std::string server = entryOf("Q9Server", true), client = entryOf("Q9Client", false);
  if (before) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_NE(server.find("Exec=\"" + HostGetProgramFile() + "\" %f"), std::string::npos) << server;
  EXPECT_NE(server.find("MimeType=application/x-q9-q9.structure;"), std::string::npos) << server;
  EXPECT_NE(client.find("Exec="), std::string::npos) << client;
  EXPECT_EQ(client.find("MimeType="), std::string::npos) << "the client opens no file: " << client;
}

}  // namespace
