// VSystemFileTypeServices: the system object's file-type map as the files read it
// (toolbox/streams/FileTypeServices.h); no map before the system object exists.
#pragma once

#include "toolbox/streams/FileTypeServices.h"

FileTypeServices VSystemFileTypeServices();
