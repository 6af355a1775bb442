// RichEditStartUp: the rich-edit library that the rich-edit editors and hosts stand on, loaded by
// name ("riched20.dll") once at toolbox start-up and freed at shut-down. Without it the rich-edit
// editors are unavailable and nothing else changes.
#pragma once

void StartRichEdit();  // once; later calls do nothing until StopRichEdit
void StopRichEdit();
bool IsRichEditAvailable();

#include "platform/host/HostTextServices.h"

// The library's maker of windowless text services; null without the library.
CreateTextServicesProc RichEditCreateTextServices();
