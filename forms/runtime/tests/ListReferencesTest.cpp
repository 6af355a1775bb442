// The dispatcher's list test (command 621) in a program with the forms runtime: a reference names
// a hierarchical list while the list lives, and none once it is disposed of or was never given.
#include <gtest/gtest.h>

#include <vector>

#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "tests/LanguageProcess.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/values/LangValue.h"

namespace {

constexpr int16_t kCmdIsValidHierList = 621;

using ListReferences = LanguageProcessFixture;

// The command's answer for the reference: "true", "false", or the runtime error it raised.
std::string IsList(int32_t reference) {
  LangValue value, result;
  value.tag = kLangLong;
  value.longValue = reference;
  std::vector<ParamBlock*> params{reinterpret_cast<ParamBlock*>(&value)};
  CurrentCommandNumber = kCmdIsValidHierList;
  CurrentCommandResult = &result;
  DispatchCommand(params.data(), 1);
  if (int16_t error = PendingRuntimeError()) {
    PendingRuntimeError() = 0;
    return "error " + std::to_string(error);
  }
  if (result.tag != kLangBoolean) return "no Boolean";
  return result.boolean ? "true" : "false";
}

TEST_F(ListReferences, ANameOfALiveListIsAListOthersAreNot) {
  RunInProcess([](LanguageTask*) {
    HierList list{};
    InitHierList(&list, false, 31);
    const int32_t reference = int32_t(HierListReference(&list));
    EXPECT_EQ(IsList(reference), "true");
    EXPECT_EQ(IsList(0), "false");
    EXPECT_EQ(IsList(reference + 1), "false") << "a reference no list was given";
    DisposeHierList(&list);
    EXPECT_EQ(IsList(reference), "false") << "the list was disposed of";
  });
}

}  // namespace
