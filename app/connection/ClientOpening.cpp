#include "app/connection/ClientOpening.h"

#include <filesystem>

#include "app/connection/ConnectionFile.h"
#include "app/connection/ServerRequestSender.h"

int16_t ChooseServer(const std::string& argument, ServerChoice* out) {
  std::error_code ignored;
  if (!argument.empty() && std::filesystem::is_regular_file(argument, ignored)) {
    ConnectionFileContents file;
    if (int16_t error = ReadConnectionFile(argument, &file); error != 0) return error;
    *out = {ResolveServerName(file.address), file.encrypted, file.user, file.scrambledPassword};
    return 0;
  }
  *out = {ResolveServerName(argument), false, {}, {}};
  return 0;
}

int16_t ConnectFirstProcess(const ServerChoice& choice) {
  return OpenProcessConnection(choice.address.c_str(), choice.user.c_str(), choice.password.c_str(),
                               choice.encrypted);
}
