// The subrecord commands over the record form the programs install (the client database access's
// codec), which keeps a subrecord's links in its buffer head.
#include "app/connection/RecordFormCodec.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/commands/tests/SubrecordCommandCases.h"

namespace {

struct ProgramRecordForm {
  static void Prepare() { shipped_syntax::Prepare(); }
  static void Install() { InstallHook<RecordFormServices>(RecordFormCodec()); }
};

}  // namespace

namespace subrecord_cases {

INSTANTIATE_TYPED_TEST_SUITE_P(ProgramRecordForm, SubrecordCommandsTest, ::testing::Types<ProgramRecordForm>);

}  // namespace subrecord_cases
