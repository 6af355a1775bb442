// ProgramState: one way back to a started program for test fixtures. Every folder keeps its mutable state
// in one record, `<Folder>State`, reached through its accessor, and registers that record's reset here once
// (from the accessor's file, so the registration is linked wherever the record is). ResetProgramState()
// runs every registered reset, the highest folder first, so that a record can still dispose what it holds
// through the folders below it. The order is the folders' order in the layers of the build.
#pragma once

namespace program_state {
using Reset = void (*)();
}

// Registers `reset` as the reset of `folder` (a folder path of the tree, "server/engine"). A folder has one
// reset: a second registration for it replaces the first. Returns true, so that a file can register from
// the initialiser of a constant.
bool RegisterStateReset(const char* folder, program_state::Reset reset);

// Runs every registered reset, from the highest folder of the layers down; a folder the layers do not
// declare runs last. Not while a reset runs.
void ResetProgramState();

// The folders whose resets ResetProgramState() runs, in the order it runs them.
int RegisteredStateResetCount();
const char* RegisteredStateResetFolder(int index);
