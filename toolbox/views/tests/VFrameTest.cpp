#include <gtest/gtest.h>

#include "toolbox/views/VFrame.h"
#include "toolbox/system/VMessage.h"

namespace {

class Answering : public VFrame {
 protected:
  bool HandleMessage(VMessage* m) override {
    if (m->GetCode() != -12) return false;
    m->SetAnswer(1);
    return true;
  }
};

TEST(VFrame, AMessageGoesUpToTheFirstFrameThatAnswersIt) {
  Answering window;
  VFrame view, button;
  view.SetParent(&window);
  button.SetParent(&view);
  VMessage known(&button, -12, 0, 0), unknown(&button, -99, 0, 0);
  EXPECT_TRUE(button.SendMessage(&known));
  EXPECT_TRUE(known.IsAnswered());
  EXPECT_FALSE(button.SendMessage(&unknown));
  EXPECT_FALSE(unknown.IsAnswered());
}

}  // namespace
