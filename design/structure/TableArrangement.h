// TableArrangement: the structure window's boxes placed anew so that related tables lie close
// together, their relation lines short and crossing few boxes, and no two boxes within 20 pixels of
// each other; the background menu's Arrange Tables asks for it. Each box is placed in turn, the most
// related first and its related tables after it, at the best place of a square spiral over a
// 2,000-pixel field, a gauge showing the tables done; the whole is then moved to 50, 50.
#pragma once

#include <cstdint>

// 0, or -1 when a box's table is held by another user or the structure has no box (nothing moved).
int16_t ArrangeTables();
