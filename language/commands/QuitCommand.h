// QuitCommand: the command that quits the program from a method. On a client the server is told
// first and the program's quit then runs on its main loop, which runs the close of the database.
#pragma once

void RegisterQuitCommand();
// What the command and the quit action of entry buttons do: nothing while a quit is under way;
// else a client tells its server first, and the program is asked to quit.
void RequestProgramQuit();
