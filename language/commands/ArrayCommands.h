// ArrayCommands: the array declarations of every element kind, one and two dimensions, and the sort
// of several arrays together by several keys.
#pragma once

void RegisterArrayCommands();
