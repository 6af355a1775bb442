// ToolkitWindow: the toolkit window as a language process runs it, modally, one page at a time; the
// users page ("BAT_Dialog_1") lists the live users, creates and renames them, sets their passwords
// and makes them members of the groups or not, every change through the users-and-groups services,
// which check who may make it (and, on a client, the server checks again).
#pragma once

#include <cstdint>

// The page asked for next, or -1 when the window was closed; -2 for a page that is not built.
int16_t OpenToolkit(int16_t page);
