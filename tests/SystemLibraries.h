// SystemLibraries: the folder where the host's loader looks for the system's libraries, set for a
// test (Q9_SYSTEM_LIBRARIES) and put back at its end.
#pragma once

#include <cstdlib>
#include <string>

class SystemLibraries {
 public:
  explicit SystemLibraries(const std::string& folder) {
    if (const char* old = std::getenv("Q9_SYSTEM_LIBRARIES")) fOld = old, fHad = true;
    setenv("Q9_SYSTEM_LIBRARIES", folder.c_str(), 1);
  }
  ~SystemLibraries() {
    if (fHad)
      setenv("Q9_SYSTEM_LIBRARIES", fOld.c_str(), 1);
    else
      unsetenv("Q9_SYSTEM_LIBRARIES");
  }
  SystemLibraries(const SystemLibraries&) = delete;
  SystemLibraries& operator=(const SystemLibraries&) = delete;

 private:
  std::string fOld;
  bool fHad = false;
};
