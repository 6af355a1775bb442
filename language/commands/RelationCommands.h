// RelationCommands: the related one record of a many field loaded, created or saved, and the
// related many records of a one field selected.
#pragma once

void RegisterRelationCommands();
