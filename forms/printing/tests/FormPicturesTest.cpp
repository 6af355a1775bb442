// A form's picture shows the form as the runtime draws it: the red squares of the output form's
// areas stand in it at their places.
#include <gtest/gtest.h>

#include "forms/printing/FormPictures.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/printing/LabelEditingArea.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/VOffscreenPainter.h"

namespace {

class FormPicturesTest : public PrintFixture {};

TEST_F(FormPicturesTest, TheFormsSquaresStandInItsPicture) {
  const std::vector<uint8_t> picture = MakeFormPicture(kPeople, kOutputForm);
  ASSERT_GT(picture.size(), 10u);
  const TbRect frame = PictureFrame(picture);
  const int32_t w = frame.right - frame.left, h = frame.bottom - frame.top;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  VOffscreenPainter painter(w, h, 32);
  PictPlayer player(painter.GetDC(), RECT{0, 0, w, h});
  player.Play(picture.data(), int32_t(picture.size()));
  const uint32_t* bits = static_cast<const uint32_t*>(painter.GetBits());
  ASSERT_NE(bits, nullptr);
  for (const AreaSquare* s : {&kHeaderSquare, &kDetailSquare}) {
    const int32_t top = s == &kHeaderSquare ? s->top : kHeader + s->top;
    const uint32_t p = bits[size_t(top + kSquare / 2) * size_t(w) + size_t(s->left + kSquare / 2)];
    EXPECT_TRUE(((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80) << s->area << " square: " << std::hex << p;
  }
}

}  // namespace
