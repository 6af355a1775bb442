// DemoOnItsOwnPort: the demo database that a first run of Q9Server makes in a data folder, given a
// free loopback port of its own ('SEpo' -1 of its structure) and one for its web server ('wcpt' -1),
// so that tests running side by side do not meet on the default ports. The first run may find the default port taken by another program:
// the database is made before the server listens, and that is all the run is for.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/porting/TbFiles.h"
#include "tests/LoopbackPort.h"
#include "tests/ProgramRun.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"

// The demo database of the data folder, made already, given a free port of its own and one for its
// web server: the port it now serves on, 0 when its structure could not be changed. The web
// server's port goes to *webPort when asked.
inline uint16_t GiveDemoItsOwnPorts(const std::string& dataHome, uint16_t* webPort = nullptr) {
  const std::string structure = dataHome + "/q9/Demo/Demo.Q9B";
  if (!std::filesystem::exists(structure)) return 0;
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  if (ref == 0) return 0;
  UsePseudoResFile(ref);
  const int32_t port = FreeLoopbackPort();
  int32_t web = FreeLoopbackPort();
  while (web == port) web = FreeLoopbackPort();
  const bool written = WriteResourceValue(TbFourCC("SEpo"), -1, &port, 4) == 0 &&
                       WriteResourceValue(TbFourCC("wcpt"), -1, &web, 4) == 0;
  ClosePseudoResFile(ref, true);
  if (webPort) *webPort = written ? uint16_t(web) : 0;
  return written ? uint16_t(port) : 0;
}

// The port the structure now serves on; 0 when the demo database could not be made. The web
// server's port goes to *webPort when asked.
inline uint16_t MakeDemoOnItsOwnPort(const std::string& dataHome, uint16_t* webPort = nullptr) {
  {
    ServerRun first(dataHome, {});
    if (!first.Started()) return 0;
    // A loaded machine may take long to make the database: the run is stopped only once it serves
    // (or has ended, its port taken), not while it may still be writing the database.
    first.WaitForOutput("serving on port", 240);
    first.Stop(SIGTERM);
  }
  return GiveDemoItsOwnPorts(dataHome, webPort);
}
