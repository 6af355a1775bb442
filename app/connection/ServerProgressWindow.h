// ServerProgressWindow: the screen's display of a server's long request. The progress window
// (ACadran_Ecran) opens with the title of the request's progress text (the message number is the
// gauge's kind), shows each position the server sends and handles one of its pending events at each
// message, so it can be moved and its stop button pressed; a press answers the server's next
// message with stop. Each waiting process has its window. Installed by the client program where it
// has a screen.
#pragma once

#include "app/connection/ServerProgress.h"

class ACadran_Ecran;

void InstallServerProgressWindow();
// What InstallServerProgressWindow installs.
ServerProgressDisplay ServerProgressWindowDisplay();
// The running process's window gauge while its request is followed, else null.
ACadran_Ecran* ServerProgressGauge();
