// RelatedSelectionCommands: selections carried along a relation field, many to one and one to
// many, and a selection taken from the ends of a field's order.
#pragma once

void RegisterRelatedSelectionCommands();
