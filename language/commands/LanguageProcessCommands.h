// LanguageProcessCommands: starting, pausing, delaying, hiding and describing processes, finding them by
// name, the owner of a record lock, and the semaphores of the language.
#pragma once

#include <string>
#include <vector>

void RegisterLanguageProcessCommands();

// The names of the clients registered with the server (Mac Roman): the server's own list on the
// server, request 175's answer on a client.
std::vector<std::string> RegisteredClientNames();
// The method, without parameters, in a new process of the server named after it (request 146 on a
// client); false when it could not be asked.
bool StartMethodOnServer(const unsigned char* method);
// A call of the method, without parameters, queued for the clients registered under the name.
bool QueueMethodForClient(const unsigned char* client, const unsigned char* method);
