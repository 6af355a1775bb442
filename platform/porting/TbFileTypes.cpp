/*
 * Both calls go through the current porting state, which holds the table's pointer, not a copy.
 */
#include "platform/porting/TbFileTypes.h"

#include "platform/porting/PortingState.h"

namespace {
}  // namespace

void TbSetFileTypeTable(const TbFileTypeEntry* table) { CurrentPortingState().started.fileTypes = table; }

const TbFileTypeEntry* TbGetFileTypeTable() { return CurrentPortingState().started.fileTypes; }
