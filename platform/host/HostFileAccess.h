// HostFileAccess: the access rights given to a file the program makes for its own later use (the
// local preferences file, the client's cache of server files). Its owner may always read and write
// it; no one else may write it, so that another account on the machine cannot plant settings or
// plug-ins the program would then take as its own. Reading by others is left as the umask gave it.
#pragma once

#include <string>

// 0, or the errno of the failed look-up or change.
int OpenFileAccess(const std::string& path);
