// ServerLog: the server's state as lines on the standard output, "<program>: <text>", for the
// administrator who runs it in a terminal or under a service manager: the database opened (or
// created) with its files, the port, serving, stopping. Each line is flushed at once.
#pragma once

#include <string>

void LogServerLine(const std::string& text);
