// TbLaunchFiles: the documents handed to the program at launch (the porting layer's list of launch
// files). On Linux they are the paths of the command line that are not options; the program's
// start sets them once, made absolute against the folder the program was started in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

void TbSetLaunchFiles(const std::vector<std::string>& paths);
int16_t TbCountLaunchFiles();
// From 1; the file spec of a missing file is filled all the same (kTbFnfErr).
TbOSErr TbGetLaunchFile(int16_t index, TbFileSpec* spec);
std::string TbGetLaunchFilePath(int16_t index);  // empty outside 1..count
