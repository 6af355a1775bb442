/*
 * Stored forms are built in memory as bytes, read with ReadFormResource, and the FormRecord that
 * comes back is checked page by page. FormBytes writes the numbered format 13 and StoredFormBytes
 * the chunked one, several tests doing so in both byte orders, since the reader takes either. One
 * test sends its bytes through SwapResourceByType first, and the conversion has to come before the
 * read. The refusal tests expect an error code and no form. A drawing test skips the reader and
 * paints hand-made records on a Canvas, where it counts pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "design/formeditor/tests/StoredFormBytes.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/tests/FontNumber.h"
#include "forms/runtime/tests/FormBytes.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/SwapWalker.h"

namespace {

constexpr int16_t kLook2000Number = 3;

// Page 1 holds a rectangle, a text and a button, page 2 one active object; each End closes the
// chain of one page, so there must be as many as Head announces. The byte order test checks these
// very values and the cutting test tries every length of these bytes, so a change here touches
// both.
FormBytes SampleForm(bool big) {
  FormBytes f(big);
  f.Head(2)
      .Shape(2, 10, 10, 50, 90, 0, 2)
      .StaticText(60, 10, 76, 150, "Name")
      .Active(2, 80, 10, 100, 90, "bOK", "OK", 7, 0x10)
      .End()
      .Active(4, 10, 10, 26, 120, "cActive", "Active")
      .End();
  return f;
}

// A chunked form's objects keep the font its font table names (this machine's number for the name;
// one with a style sheet keeps its number), their text attributes, their own event sets and looks;
// the form its look from its flags.
TEST(FormResources, EachKindsConstructorGivesItsTypeAndOnlyFieldsAndActiveObjectsKeepAnEventSet) {
  struct Case { uint8_t type; std::unique_ptr<RuntimeObjectRecord> (*make)(); };
  const Case kCases[] = {
      {kRecordField, NewFieldRecord},       {kRecordText, NewTextRecord},         {kRecordActive, NewActiveObjectRecord},
      {kRecordSubform, NewSubformRecord},   {kRecordGroup, NewGroupRecord},       {kRecordMatrix, NewMatrixRecord},
      {kRecordGroupBox, NewGroupBoxRecord},
  };
  for (const auto& c : kCases) {
    // The same type is made by two routes, the kind's own constructor and NewObjectRecord by
    // number, and both must agree on type and first event word.
    auto made = c.make();
    auto stored = NewObjectRecord(c.type);
    ASSERT_TRUE(made && stored) << int(c.type);
    EXPECT_EQ(made->type, c.type);
    EXPECT_EQ(stored->type, c.type);
    EXPECT_EQ(stored->eventWords[0], made->eventWords[0]) << int(c.type);
    const bool ownEvents = c.type == kRecordField || c.type == kRecordActive;
    // The expectation is relative to a plain record: if its first event word is not zero, a field
    // and an active object keep it and the other kinds have it cleared; if it is zero, every kind
    // must show zero.
    EXPECT_EQ(made->eventWords[0] != 0, ownEvents && RuntimeObjectRecord().eventWords[0] != 0) << int(c.type);
  }
  for (uint8_t type : {kRecordRect, kRecordRoundRect, kRecordOval, kRecordLine})
    EXPECT_EQ(NewShapeRecord(type)->type, type);
  for (uint8_t type : {kRecordPicture, kRecordPicture2}) EXPECT_EQ(NewPictureRecord(type)->type, type);
  EXPECT_EQ(NewClearedObjectRecord()->type, RuntimeObjectRecord().type);
  auto form = NewFormRecord();
  ASSERT_TRUE(form);
  // A new form allows widths from 0 to the largest int16_t, 32767, while its own width starts at
  // -1, outside that range.
  EXPECT_EQ(form->minWidth, 0);
  EXPECT_EQ(form->maxWidth, 32767);
  EXPECT_EQ(form->width, -1);
}

TEST(FormResources, AChunkedFormsObjectsKeepTheirFontsEventsAndLooks) {
  const StoredFormBytes f(false);
  const std::string text = f.Text("Hello", "Label1") + f.B(0) + f.L(0) + f.L(0) + f.L(5) + f.W(0);
  // Order matters here. A FONT chunk holds for the objects after it until the next one, so the
  // label and the field share the first, and the variable takes the second, whose last argument,
  // 2, is its style sheet. The font table comes last, so font 3 cannot be resolved from what
  // stands before the objects. The objects stand between PAGE 0 and PAGE 1 and are expected in
  // pages[1].
  const std::string stored = f.Group(
      "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", f.Flags(300, 200) + f.L(kLook2000Number)) +
                  f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) + f.Chunk("FONT", f.Font(3, 12, 1, 1)) +
                  f.Chunk("TEXT", text) + f.Chunk("FILD", f.FieldWithEvents(2, "Field1", 0, 0x12, 0x4)) +
                  f.Chunk("FONT", f.Font(3, 10, 0, 0, 2)) +
                  f.Chunk("VAR ", f.VariableWithEvents("vName", 0, "Var1", 0, 0x30)) + f.Chunk("PAGE", f.W(1)) +
                  f.Chunk("FON#", f.FontTable({{3, "Courier"}})));
  const std::vector<uint8_t> bytes(stored.begin(), stored.end());
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(bytes.data(), int64_t(bytes.size()), 1, &form), 0);
  EXPECT_EQ(form->look, kLook2000Number);
  ASSERT_EQ(form->pages[1].size(), 3u);
  const RuntimeObjectRecord& label = *form->pages[1][0];
  const RuntimeObjectRecord& field = *form->pages[1][1];
  const RuntimeObjectRecord& variable = *form->pages[1][2];
  EXPECT_EQ(label.font, FontNumber("Courier"));
  EXPECT_EQ(label.size, 12);
  EXPECT_EQ(label.style, 1);
  EXPECT_EQ(label.alignment, 1);
  // The 5 is the last long of the TEXT chunk, the label's own look; the form's look, 3, must not
  // replace it.
  EXPECT_EQ(label.look, 5);
  EXPECT_EQ(label.eventWords[0], 0u) << "a text runs no events";
  EXPECT_EQ(field.font, FontNumber("Courier"));
  // The two event words differ, 0x12 and 0x4, so that swapped or doubled words would show.
  EXPECT_EQ(field.eventWords[0], 0x12u);
  EXPECT_EQ(field.eventWords[1], 0x4u);
  EXPECT_EQ(field.look, 0) << "the form's";
  EXPECT_EQ(variable.font, 3) << "a style sheet's font is not remapped";
  EXPECT_EQ(variable.size, 10);
  EXPECT_EQ(variable.eventWords[0], 0x30u);
}

// A chunked form's variable keeps its option as the action of its record: the button that cancels
// the dialog, the one that accepts it, a plain one.
TEST(FormResources, AChunkedFormsButtonsKeepTheirActions) {
  const StoredFormBytes f(false);
  const std::string stored = f.Group(
      "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                  f.Chunk("VAR ", f.Variable("bCancel", 2, "Close", 1)) +
                  f.Chunk("VAR ", f.Variable("bOK", 2, "OK", 2)) + f.Chunk("VAR ", f.Variable("bPlain", 2, "Go")) +
                  f.Chunk("PAGE", f.W(1)));
  const std::vector<uint8_t> bytes(stored.begin(), stored.end());
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(bytes.data(), int64_t(bytes.size()), 1, &form), 0);
  ASSERT_EQ(form->pages[1].size(), 3u);
  // The options 1 and 2 give cancel and accept, and the button stored without one gets action 0.
  EXPECT_EQ(form->pages[1][0]->action, kActionCancel);
  EXPECT_EQ(form->pages[1][1]->action, kActionAccept);
  EXPECT_EQ(form->pages[1][2]->action, 0);
  EXPECT_EQ(form->pages[1][0]->kind, kActiveButton);
}

// A chunked form's shapes and data objects are drawn in the colours of its drawing attributes:
// 0x00RRGGBB values as given colours, the automatic ones as none, an older chunk's colour numbers
// as they are.
TEST(FormResources, AChunkedFormsDrawingColoursBecomeTheObjectsColours) {
  for (bool big : {false, true}) {
    const StoredFormBytes f(big);
    // The chunk is 32 bytes: two 8-byte patterns, the pen's two words, two colour longs and four
    // flag bytes.
    auto draw = [&](int32_t fore, int32_t back) {
      return f.Chunk("DRAW", std::string(16, '\0') + f.W(1) + f.W(1) + f.L(fore) + f.L(back) + std::string(4, '\0'));
    };
    // Each DRAW chunk sets the colours for the objects after it, so the box gets red on green, the
    // field the automatic pair -1 and -2, and the oval the older chunk. That one is 28 bytes, with
    // words for colours: as long as a newer chunk without its flags, yet its 2 and 1 must be read
    // as colour numbers.
    const std::string stored = f.Group(
        "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                    draw(0xFF0000, 0x00FF00) + f.Chunk("RECT", f.Bounds(0, 0, 9, 9) + f.P("Box")) +
                    draw(-1, -2) + f.Chunk("FILD", f.Field(0, 1, "Field1", 0, "")) +
                    f.Chunk("DRAW", std::string(20, '\0') + f.W(2) + f.W(1) + std::string(4, '\0')) +
                    f.Chunk("OVAL", f.Bounds(0, 0, 9, 9) + f.P("Old")) + f.Chunk("PAGE", f.W(1)));
    const std::vector<uint8_t> bytes(stored.begin(), stored.end());
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(bytes.data(), int64_t(bytes.size()), 1, &form), 0) << big;
    ASSERT_EQ(form->pages[1].size(), 3u) << big;
    COLORREF color = 0;
    const RuntimeObjectRecord& box = *form->pages[1][0];
    ASSERT_TRUE(RecordForeRGB(box, &color)) << big;
    // The stored value has red in its high byte and a COLORREF has it in the low one, so 0xFF0000
    // must come out as 0x0000FF; a plain copy would give blue.
    EXPECT_EQ(color, RGB(255, 0, 0)) << big;
    ASSERT_TRUE(RecordBackRGB(box, &color)) << big;
    EXPECT_EQ(color, RGB(0, 255, 0)) << big;
    const RuntimeObjectRecord& field = *form->pages[1][1];
    EXPECT_FALSE(RecordForeRGB(field, &color)) << "automatic: the look's";
    EXPECT_FALSE(RecordBackRGB(field, &color));
    const RuntimeObjectRecord& old = *form->pages[1][2];
    // The two older words are not treated alike: fore 2 stays 2, while back 1 becomes 0.
    EXPECT_EQ(old.foreColor, 2) << big;
    EXPECT_EQ(old.backColor, 0) << "the older back colour 1 is number 0";
  }
}

// The drawing attributes' patterns, pen size and shown flags reach the shapes, bounded: a pen of
// 1000 is cut to 64, a negative one to none (drawn as the thinnest); an older chunk's flags follow
// its colour numbers, and a chunk that ends before them leaves the fill and frame shown. Data
// objects take only the colours.
TEST(FormResources, AChunkedFormsPensAndPatternsReachItsShapesBounded) {
  // A pattern is eight rows of one byte; 0x55 and 0xAA are each other's complement, so
  // neighbouring rows are shifted by one pixel. The clear one is built with a count because a
  // literal of zero bytes would end at the first.
  const std::string checker = "\x55\xAA\x55\xAA\x55\xAA\x55\xAA", solid(8, '\xFF'), clear(8, '\0');
  for (bool big : {false, true}) {
    const StoredFormBytes f(big);
    auto draw = [&](const std::string& fill, const std::string& line, int16_t w, int16_t h, const std::string& flags) {
      return f.Chunk("DRAW", fill + line + f.W(w) + f.W(h) + f.L(0xFF0000) + f.L(0x00FF00) + flags);
    };
    // The field stands right after the box, under the same DRAW chunk, to show that pen 4 by 3 and
    // the checker pass it by. The last DRAW chunk is of the older kind and stops after its colour
    // words, at 24 bytes, so it has no flags at all.
    const std::string stored = f.Group(
        "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                    draw(checker, solid, 4, 3, f.B(1) + f.B(1) + f.B(0) + f.B(0)) + f.Chunk("RECT", f.Bounds(0, 0, 40, 40) + f.P("Box")) +
                    f.Chunk("FILD", f.Field(0, 1, "Field1", 0, "")) +
                    draw(clear, checker, 1000, -3, f.B(0) + f.B(1) + f.B(0) + f.B(0)) + f.Chunk("OVAL", f.Bounds(0, 0, 9, 9) + f.P("Ring")) +
                    draw(clear, solid, 0, 0, f.B(1) + f.B(1) + f.B(1) + f.B(0)) + f.Chunk("LINE", f.Bounds(0, 0, 9, 9) + f.P("Hair")) +
                    f.Chunk("DRAW", checker + solid + f.W(2) + f.W(2) + f.W(2) + f.W(1)) +
                    f.Chunk("RECT", f.Bounds(0, 0, 9, 9) + f.P("Old")) + f.Chunk("PAGE", f.W(1)));
    const std::vector<uint8_t> bytes(stored.begin(), stored.end());
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(bytes.data(), int64_t(bytes.size()), 1, &form), 0) << big;
    ASSERT_EQ(form->pages[1].size(), 5u) << big;
    const RuntimeObjectRecord& box = *form->pages[1][0];
    EXPECT_EQ(box.penWidth, 4) << big;
    EXPECT_EQ(box.penHeight, 3) << big;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(box.fillPattern), 8), checker);
    EXPECT_TRUE(box.fillShown);
    EXPECT_TRUE(box.lineShown);
    const RuntimeObjectRecord& field = *form->pages[1][1];
    EXPECT_EQ(field.penWidth, 1) << "a data object takes no pen";
    // The length 8 is given because the pattern is all zero bytes, which would otherwise read as
    // an empty string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(field.fillPattern), 8), clear);
    const RuntimeObjectRecord& ring = *form->pages[1][2];
    EXPECT_EQ(ring.penWidth, 64) << big;
    EXPECT_EQ(ring.penHeight, 0) << big;
    EXPECT_FALSE(ring.fillShown);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ring.linePattern), 8), checker);
    const RuntimeObjectRecord& hair = *form->pages[1][3];
    // The stored pen is 0 by 0 with the third flag set, and it comes out as 1 by 1; the ring's
    // height of -3, without that flag, comes out as 0.
    EXPECT_EQ(hair.penWidth, 1) << "a hairline";
    EXPECT_EQ(hair.penHeight, 1);
    const RuntimeObjectRecord& old = *form->pages[1][4];
    EXPECT_EQ(old.penWidth, 2);
    EXPECT_EQ(old.foreColor, 2) << "an older chunk's colour number";
    EXPECT_TRUE(old.fillShown) << "no flags: shown";
    EXPECT_TRUE(old.lineShown);
  }
}

// A shape's pen draws a frame of its size and its fill pattern mixes the fore and back colours; a
// fill not shown leaves what lies under it, and a patterned frame has pixels of both colours.
TEST(FormResources, ShapesAreDrawnWithTheirPenSizeAndPatterns) {
  const uint8_t checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  // The caller gets ownership; where the result is dereferenced inside a call to DrawStaticObject,
  // the temporary lives until that call is over.
  auto shape = [&](int16_t pen, bool patterned) {
    auto r = std::make_unique<RuntimeObjectRecord>();
    r->type = kRecordRect;
    r->foreRGB = 0xFF0000;
    r->backRGB = 0x00FF00;
    r->penWidth = r->penHeight = pen;
    if (patterned) std::memcpy(r->fillPattern, checker, 8);
    return r;
  };
  const ObjectRect place{0, 0, 40, 40};
  {
    Canvas canvas(40, 40);
    DrawStaticObject(canvas.painter, *shape(4, true), place);
    // Pixel 2 lies within a frame covering 0 to 3. With a pen of 1 the same pixel belongs to the
    // fill, which is why the next block expects green there.
    EXPECT_EQ(canvas.At(2, 20), RGB(255, 0, 0)) << "inside the 4-pixel frame";
    EXPECT_EQ(canvas.At(20, 2), RGB(255, 0, 0));
    // The square from 8 to 32 keeps clear of the frame and has 24 * 24 = 576 pixels. A checker
    // gives each colour about 288, so the bound of 100 leaves room for how the pattern is aligned.
    EXPECT_GT(canvas.Count(RGB(255, 0, 0), 8, 8, 32, 32), 100) << "the pattern's set bits";
    EXPECT_GT(canvas.Count(RGB(0, 255, 0), 8, 8, 32, 32), 100) << "its clear bits";
  }
  {
    Canvas canvas(40, 40);
    DrawStaticObject(canvas.painter, *shape(1, false), place);
    EXPECT_EQ(canvas.At(2, 20), RGB(0, 255, 0)) << "a thin frame, a plain back colour";
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0), 8, 8, 32, 32), 0);
  }
  {
    auto hollow = shape(4, true);
    hollow->fillShown = false;
    std::memcpy(hollow->linePattern, checker, 8);
    Canvas canvas(40, 40);
    DrawStaticObject(canvas.painter, *hollow, place);
    // With no fill every one of the 576 inner pixels must still have the canvas's white.
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255), 8, 8, 32, 32), 24 * 24) << "no fill";
    // This strip along the frame has 40 * 4 = 160 pixels, about 80 of each colour.
    EXPECT_GT(canvas.Count(RGB(255, 0, 0), 0, 0, 40, 4), 20);
    EXPECT_GT(canvas.Count(RGB(0, 255, 0), 0, 0, 40, 4), 20) << "the frame's pattern";
  }
}

// A stored form goes through the resource converter before it is read: each object, a titled button
// first, must come out whole, and the converter must walk the chain to its end.
TEST(FormResources, AStoredFormConvertedToHostOrderKeepsEveryObjectWhateverComesFirst) {
  struct Case {
    const char* order;
  };
  const Case kCases[] = {{"button, display, field"}, {"display, button, field"}, {"field, display, button"}};
  for (const Case& c : kCases) {
    FormBytes f(true);
    f.Head(1);
    // Cuts the list at its commas: from "button, display, field" it takes "button", steps over the
    // comma and the space and goes on at "display". After the last name the pointer rests on the
    // terminating zero, which ends the loop.
    for (const char* at = c.order; *at;) {
      const std::string name(at, std::strcspn(at, ","));
      at += name.size();
      while (*at == ',' || *at == ' ') ++at;
      if (name == "button") f.Active(28, 96, 270, 116, 350, "bOK", "OK", 0, 0, 0x30, 1);
      if (name == "display") f.Active(1, 16, 20, 84, 350, "mess0", "");
      if (name == "field") f.Active(0, 68, 20, 88, 350, "Ent0", "");
    }
    f.End();
    std::vector<uint8_t> data = f.bytes;
    data[0] = 13, data[1] = 0;  // the format is stored as a byte
    // The conversion works in place, so the reader below gets the same buffer with its words now
    // in host order.
    SwapResourceByType(kSwapToHost, TbFourCC("FOQ9"), int32_t(data.size()), data.data());
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(data.data(), int64_t(data.size()), 0, &form), 0) << c.order;
    ASSERT_EQ(form->pages[1].size(), 3u) << c.order;
    // Objects are told apart by variable name, since their position changes with each case.
    for (const auto& o : form->pages[1]) {
      if (o->variable == "bOK") {
        EXPECT_EQ(o->rect, (ObjectRect{96, 270, 116, 350})) << c.order;
        EXPECT_EQ(o->format, "OK") << c.order << ": the button's title";
        EXPECT_EQ(o->action, 1) << c.order;
      } else if (o->variable == "mess0") {
        EXPECT_EQ(o->rect, (ObjectRect{16, 20, 84, 350})) << c.order;
        EXPECT_EQ(o->format, "") << c.order;
      } else {
        EXPECT_EQ(o->variable, "Ent0") << c.order;
        EXPECT_EQ(o->rect, (ObjectRect{68, 20, 88, 350})) << c.order;
        EXPECT_EQ(o->kind, kActiveEnterable) << c.order;
      }
    }
  }
}

TEST(FormResources, AFormat13FormGivesItsPagesAndRecordsInEitherByteOrder) {
  for (bool big : {false, true}) {
    const FormBytes f = SampleForm(big);
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0) << "big " << big;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->pageCount, 2);
    // Page 0 has a place of its own, so two numbered pages make three entries and pages[1] is the
    // first numbered one.
    ASSERT_EQ(form->pages.size(), 3u);
    ASSERT_EQ(form->pages[1].size(), 3u);
    const RuntimeObjectRecord& rect = *form->pages[1][0];
    EXPECT_EQ(rect.type, kRecordRect);
    EXPECT_EQ(rect.rect, (ObjectRect{10, 10, 50, 90}));
    EXPECT_EQ(rect.backColor, 2);
    // The page's vector owns the records and next only points at the following one, so whoever
    // removes or replaces a record must mend the link before it.
    EXPECT_EQ(rect.next, form->pages[1][1].get()) << "the chain is linked";
    EXPECT_EQ(form->pages[1][1]->text, "Name");
    const RuntimeObjectRecord& button = *form->pages[1][2];
    EXPECT_EQ(button.kind, kActiveButton);
    EXPECT_EQ(button.variable, "bOK");
    EXPECT_EQ(button.format, "OK");
    EXPECT_EQ(button.methodNumber, 7);
    EXPECT_EQ(button.eventWords[0], 0x10u);
    EXPECT_EQ(form->pages[2][0]->variable, "cActive");
  }
}

TEST(FormResources, OtherFormatsAreRefusedWith9001) {
  struct Case {
    std::vector<uint8_t> bytes;
    int16_t expected;
  };
  // The second word is the page count, low byte first: FF 7F is 32767 pages with two bytes left to
  // hold them, FF FF is -1. A count of 0 is valid and gives a form.
  const Case cases[] = {
      {{12, 0, 1, 0, 0, 0}, kFormUnknownFormat},  // format 12
      {{13, 0}, kFormUnknownFormat},              // too short for a head
      {{13, 0, 0xFF, 0x7F, 0, 0}, kFormUnknownFormat},  // more pages than bytes
      {{13, 0, 0xFF, 0xFF}, kFormUnknownFormat},  // a negative page count
      {{13, 0, 0, 0}, 0},                         // no pages
  };
  for (const Case& c : cases) {
    std::unique_ptr<FormRecord> form;
    EXPECT_EQ(ReadFormResource(c.bytes.data(), int64_t(c.bytes.size()), 1, &form), c.expected);
    // A form is handed back exactly when the result is 0.
    EXPECT_EQ(form != nullptr, c.expected == 0);
  }
}

TEST(FormResources, EveryCutOfAFormIsRefusedAndNothingIsReadPastIt) {
  const FormBytes f = SampleForm(false);
  // The loop stops short of the full length, which is a valid form. Cut 0 passes an empty vector,
  // whose data pointer may be null, and losing just the last byte must also be refused.
  for (size_t cut = 0; cut < f.bytes.size(); ++cut) {
    // The cut copy lives in a block of its own size, so that a read past it would be seen by the sanitizers.
    std::vector<uint8_t> part(f.bytes.begin(), f.bytes.begin() + int64_t(cut));
    std::unique_ptr<FormRecord> form;
    EXPECT_EQ(ReadFormResource(part.data(), int64_t(part.size()), 1, &form), kFormUnknownFormat) << "cut at " << cut;
    EXPECT_FALSE(form) << "cut at " << cut;
  }
}

TEST(FormResources, ATypeThatEndsChainsStopsThatPageThere) {
  FormBytes f;
  // Entry 7 ends the chain like an end mark, so the oval after it is not read and the form is
  // still accepted.
  f.Head(1).Shape(2, 0, 0, 10, 10, 0, 1).Entry(7).Shape(4, 0, 0, 10, 10, 0, 1).End();
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
  ASSERT_EQ(form->pages[1].size(), 1u);
  EXPECT_EQ(form->pages[1][0]->type, kRecordRect);
}

TEST(FormResources, AGroupsMembersTakeItsPlaceInThePage) {
  FormBytes f;
  // The group has its own rectangle and its own chain, closed by the End on this line; the End on
  // the next closes the page. The group itself leaves no record, so the page has the rectangle,
  // the oval and the line.
  f.Head(1).Entry(18).Rect(0, 0, 40, 40).Shape(2, 0, 0, 10, 10, 0, 1).Shape(4, 20, 20, 30, 30, 0, 1).End();
  f.Shape(6, 50, 0, 50, 80, 0, 1001).End();
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
  ASSERT_EQ(form->pages[1].size(), 3u);
  EXPECT_EQ(form->pages[1][1]->type, kRecordOval);
  // Top and bottom are both stored as 50, and the bottom moves to 51.
  EXPECT_EQ(form->pages[1][2]->rect.bottom, 51) << "a line without height takes the pen's";
}

}  // namespace
