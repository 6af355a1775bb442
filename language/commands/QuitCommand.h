// QuitCommand: the command that quits the program from a method. On a client the server is told
// first and the program's quit then runs on its main loop, which runs the close of the database.
#pragma once

void RegisterQuitCommand();
