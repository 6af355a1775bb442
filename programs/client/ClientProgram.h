// ClientProgram: the work of Q9Client: the server named on the command line (an address
// "host,port", one of the named servers, or a connection file with its preset login), else the one
// a built client's "SealedServer.xml" gives; where the program has a screen, the server connection
// dialog when none is named or the one named cannot be opened (and the wait dialog while the server
// cannot accept a request, the alert when the connection is lost). The database opened through it
// (its structure mirrored in the client's folder of that server under $XDG_DATA_HOME/q9/Client),
// the client registered for calls when the database asks it ('creg' -1), the database's start-up
// method run in a process of its own, then the client serves its processes until it is asked to
// quit (SIGINT, SIGTERM) or its connection is lost, ends its registration and closes the database.
#pragma once

#include <string>

// The server argument of the command line, kept before the program starts.
void SetClientServerArgument(const std::string& argument);
int RunClientProgram();
// The server chosen while the program ran to open another database ("" when none): the program starts
// over with it in place of the server argument.
std::string TakeNextServer();
