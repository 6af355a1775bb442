// StreamsHooks: the services the streams give the folder below them, installed at start-up before
// anything reads or writes a value.
#pragma once

void InstallStreamsHooks();
