// The subrecord commands over the tests' own record form.
#include "language/commands/tests/SubrecordCommandCases.h"

namespace {

struct TestRecordForm {
  static void Prepare() {}
  static void Install() { command_records::Install(); }
};

}  // namespace

namespace subrecord_cases {

INSTANTIATE_TYPED_TEST_SUITE_P(TestRecordForm, SubrecordCommandsTest, ::testing::Types<TestRecordForm>);

}  // namespace subrecord_cases
