// ProgramResourceFile: the program's own resources (its module) behind the resource-file
// interface, made at the first question and kept for the whole run; where the toolbox looks for
// its icons and pictures when a caller's file has none.
#pragma once

class VResourceFile;

VResourceFile* ProgramResourceFile();
