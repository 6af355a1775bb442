// ClientUpgrade: a built client (one whose resources give its version, 'Q9Q9' 10) asks its server
// for the version of the client it offers (request 27); when that one is newer, it fetches the
// files of the upgrade through the list of kind 8 ("info.xml" and the "Client PC" folder, by
// request 19, with the checks of the plug-in cache) into "$TempoQ9Client" beside the program's
// folder and customises the unpacked "Client PC" with the settings of "info.xml". The new client is
// not started: code the server sent is not run by the client; its folder is told to whoever
// installs it.
#pragma once

#include <cstdint>
#include <string>

// The folder of the customised new client; empty when nothing newer is offered or it could not be
// made.
std::string PrepareClientUpgrade();
// The client's own version; 0 for a client that is not a built one.
int32_t BuiltClientVersion();
// A built client's application name ('STR ' 101 of its resource file); empty for another client.
std::string BuiltApplicationName();
