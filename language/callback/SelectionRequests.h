// SelectionRequests: the call-back's selection and relation services over the engine and the
// structure: fields of a range of a table's selection read into a value array (504), the table and
// field a field relates to (353), and the named-set requests (354: a set made of the selection, or
// a set made the selection).
#pragma once

#include "toolbox/values/EngineBlock.h"

void SelSelectionToArray(EngineBlock& block);
void SelGetRelationOfField(EngineBlock& block);
void SelNamedSetRequest(EngineBlock& block);
