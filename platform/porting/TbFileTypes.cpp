#include "platform/porting/TbFileTypes.h"

namespace {
const TbFileTypeEntry* gTable = nullptr;
}  // namespace

void TbSetFileTypeTable(const TbFileTypeEntry* table) { gTable = table; }

const TbFileTypeEntry* TbGetFileTypeTable() { return gTable; }
