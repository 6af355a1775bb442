// RelationLines: how a relation of the structure window is routed from its source field's row to its
// related field's row (or a subtable field to its subtable's box), drawn with its shadow and arrowhead,
// hit by the mouse, and the area a moved box takes with its lines. Coordinates are the window's.
#pragma once

#include <cstdint>

#include "design/structure/StructureState.h"

struct RelationTarget {
  TableBox* box = nullptr;
  int16_t field = 0;  // 0: a subtable's box (its title)
};

struct RelationRoute {
  bool hasTarget = false;
  bool self = false;  // a field related to itself: an oval
  TbPoint a{}, b{}, c{}, d{};
  TbRect bounds{};
};

RelationTarget RelatedFieldOf(const TableBox& box, int16_t field);
RelationRoute RouteRelation(const TableBox& box, int16_t field);
void DrawRelation(const TableBox& box, int16_t field, const uint8_t pattern[8], bool shadow, const TbRect& update);
void DrawTableRelations(const TableBox& box, const TbRect& update);
void DrawAllRelations(const TbRect& update);
void HiliteSelectedRelation(const uint8_t pattern[8]);
bool RelationAt(TbPoint point, TableBox** box, int16_t* field);
TbRect TableRelationsArea(const TableBox& box);
