// ClientProgram: the work of Q9Client: the server named on the command line (an address
// "host,port", one of the named servers, or a connection file with its preset login), the database
// opened through it (its structure mirrored in the client's folder of that server under
// $XDG_DATA_HOME/q9/Client), the client registered for calls when the database asks it ('creg'
// -1), the database's start-up method run in a process of its own, then the client serves its
// processes until it is asked to quit (SIGINT, SIGTERM), ends its registration and closes the
// database.
#pragma once

#include <string>

// The server argument of the command line, kept before the program starts.
void SetClientServerArgument(const std::string& argument);
int RunClientProgram();
