// TbWriteFaults: a test's way to make the porting layer's file writes fail part-way, as a full disk
// or a failing device would, at the write of its choosing, so that what a program leaves behind a
// failed write can be tried at every write of an update. Nothing installs one in a normal run:
// without it every write goes to the file whole.
#pragma once

#include <cstdint>

// Called before each write of TbFSWrite with where it goes and how many bytes it holds; answers how
// many of them reach the file before the write fails with kTbDskFulErr (count or more: the write is
// made whole).
using TbWriteFaultProc = int32_t (*)(int64_t position, int32_t count, void* data);

// Null takes the fault away.
void TbSetWriteFault(TbWriteFaultProc proc, void* data);
