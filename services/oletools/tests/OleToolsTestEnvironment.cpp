// The OLE tools' tests run on the toolbox started up to its system services: a double click on an
// empty area asks for a file through the system's open dialog, which reads its texts through the
// character sets.
#include "tests/SystemStart.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart);

}  // namespace
