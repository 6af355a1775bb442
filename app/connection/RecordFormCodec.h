// RecordFormCodec: the record form (RecordForm) as the data engine reaches it: its service table,
// which InstallConnectionHooks installs in the engine. A table's records are laid out by its
// descriptor in the language core's registry.
#pragma once

#include "server/records/RecordFormServices.h"

RecordFormServices RecordFormCodec();
