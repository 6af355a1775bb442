// The constants page's preview: a named constant's name, " : " and its value, a text between quotes; a
// name the constants table lacks shows the undefined value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "design/structure/ExplorerWindow.h"
#include "language/core/NamedConstants.h"
#include "language/core/VQ9Variables.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/PStrings.h"

namespace {

class ConstantPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    Set("Answer", [](LangValue& v) {
      v.tag = kLangLong;
      v.longValue = 42;
    });
    Set("Greeting", [](LangValue& v) {
      v.tag = kLangShortString;
      ToPString("hello", v.string);
    });
    SetNamedConstantTable(&fTable);
  }
  void TearDown() override { SetNamedConstantTable(nullptr); }
  template <typename Fill>
  void Set(const char* name, Fill fill) {
    unsigned char n[32];
    ToPString(name, n);
    LangValue v{};
    fill(v);
    fTable.SetVariable(n, &v);
  }
  VQ9Variables fTable;
};

TEST_F(ConstantPreview, ShowsTheNameAndTheValueWithTextsQuoted) {
  EXPECT_EQ(DrawConstantPreview("Answer"), "Answer : 42");
  EXPECT_EQ(DrawConstantPreview("Greeting"), "Greeting : \"hello\"");
  const std::string missing = DrawConstantPreview("Nowhere");
  EXPECT_EQ(missing.rfind("Nowhere : ", 0), 0u) << missing;
  EXPECT_EQ(missing.find('"'), std::string::npos) << "an undefined value is no text";
}

}  // namespace
