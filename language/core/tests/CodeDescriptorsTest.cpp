// Code descriptors over a real structure file: project methods, a table with forms and a subtable,
// the database methods' table. Each kind is written with its kind and read back, named, and
// compared; a stream with a bad path or a kind without a class reads as no descriptor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "language/core/CodeDescriptors.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/LanguageFixture.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/VHandleStreamVIT.h"

namespace {

// Turns a string with its length in byte 0 into a std::string.
std::string S(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The structure the tests name things from: Customers (table 1) has the forms Input, whose method
// is code 501, and List, which has no method, and its field 2 is the subtable Lines. Orders (table
// 2) has no form list set. The expected names and code numbers below depend on these values, so a
// change in SetUp moves them.
class CodeDescriptors : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    AddMethod(12, "Compute Totals", {"$a:=1"});
    AddMethod(14, "Print Labels", {"$a:=2"});
    AddCode(501, AssembleMethod({"$a:=3"}));  // the input form's method
    std::vector<uint8_t> names(2 * 32, 0);
    Name(names.data(), "Customers");
    Name(names.data() + 32, "Orders");
    Replace(kTableNamesType, 0, names);
    ExtendTableArrays(0);
    // A head of 6 bytes that begins with the count of forms, 2, then one entry of 270 bytes for
    // each form.
    std::vector<uint8_t> forms(6 + 2 * 270, 0);
    forms[0] = 2;
    Form(forms.data() + 6, "Input", 1101, 501);
    Form(forms.data() + 6 + 270, "List", 1301, 0);
    Replace(kFieldListType, 7, forms);
    // Two bytes for each database method, so byte 2 begins the second entry. The 20 bytes make ten
    // entries, and method 11 lies past the end of the table.
    std::vector<uint8_t> databaseMethods(20, 0);
    databaseMethods[2] = 40;  // the second database method is code 40
    Replace(kDatabaseMethodType, 0, databaseMethods);

    ClearDescriptorArray();
    fCustomers = NewTableDescriptor(1, 2);
    fOrders = NewTableDescriptor(2, 1);
    // Lines is not entered in the descriptor array; it is reached through field 2 of Customers,
    // which also supplies its name.
    fLines = NewTableDescriptor(0, 1);
    int16_t formList = 7;
    std::memcpy(*fCustomers + kDescriptorFieldListNumber, &formList, 2);
    SetFieldType(fCustomers, 1, kFieldAlpha);
    SetFieldType(fCustomers, 2, kFieldSubtable);
    // The second field's entry begins one entry size after the head, and its name comes first: a
    // length byte and five letters.
    std::memcpy(*fCustomers + kTableDescriptorHeadSize + kFieldEntrySize, "\005Lines", 6);
    SetDescriptorSubtable(fCustomers, 2, fLines);
    SetTableDescriptor(1, fCustomers);
    SetTableDescriptor(2, fOrders);
  }

  void TearDown() override {
    // The array still refers to these descriptors, so it is emptied before their handles are
    // disposed of.
    ClearDescriptorArray();
    for (TbHandle d : {fCustomers, fOrders, fLines}) DisposeMemHandle(d);
    LanguageFixture::TearDown();
  }

  static void Name(uint8_t* at, const std::string& name) {
    at[0] = uint8_t(name.size());
    std::memcpy(at + 1, name.data(), name.size());
  }
  // Within an entry the name stands at 0, the form's number at 32 and its method's code number at
  // 40, where 0 means the form has no method.
  static void Form(uint8_t* entry, const std::string& name, int16_t number, int16_t method) {
    Name(entry, name);
    std::memcpy(entry + 32, &number, 2);
    std::memcpy(entry + 40, &method, 2);
  }

  // quiet decides what a form without a method answers: for List, true gives its name and false
  // gives a message string instead.
  static std::string NameOf(ACodeDesc& d, bool quiet = true, int16_t maximum = 255) {
    unsigned char name[256];
    d.GetName(name, maximum, quiet);
    return S(name);
  }

  // The descriptor written with its kind and read back; err gets the reading's answer.
  static std::unique_ptr<ACodeDesc> RoundTrip(const ACodeDesc& d, int32_t* err = nullptr) {
    // DetachHandle takes the written bytes out of one stream and AttachHandle gives them to the
    // other, so the reader sees exactly what was written. The result is null when the reading
    // yields no descriptor, and must be tested before use.
    VHandleStreamVIT out;
    EXPECT_EQ(WriteCodeDescWithKind(out, d), 0);
    TbHandle bytes = nullptr;
    out.DetachHandle(&bytes);
    VHandleStreamVIT in;
    in.AttachHandle(bytes);
    ACodeDesc* read = nullptr;
    const int32_t result = ReadCodeDescWithKind(in, &read);
    if (err) *err = result;
    return std::unique_ptr<ACodeDesc>(read);
  }

  TbHandle fCustomers = nullptr, fOrders = nullptr, fLines = nullptr;
};

TEST_F(CodeDescriptors, EachKindReadsBackAsItsClassWithItsKindAndCodeNumber) {
  const unsigned char form[] = "\005Input", object[] = "\006bTotal";
  struct Case {
    const char* what;
    std::unique_ptr<ACodeDesc> d;
    int16_t tag;
    std::string name;
  };
  Case cases[] = {
      {"project method", std::make_unique<AProcDesc>(14, true), kCodeDescTagPlain, "Print Labels"},
      {"form method", std::make_unique<ALayoutDesc>(fCustomers, 1), kCodeDescTagForm, "Customers: Input"},
      {"object method", std::make_unique<AScriptDynaDesc>(fCustomers, 1101, 12, form, object), kCodeDescTagObject,
       "Customers: Input: bTotal"},
      {"formula", std::make_unique<AFileFormulaDesc>(fOrders), kCodeDescTagPlain, ""},
      {"database method", std::make_unique<ADBProcDesc>(2), kCodeDescTagPlain, "Start-up Method"},
      {"trigger of a subtable", std::make_unique<ATriggerDesc>(fLines), kCodeDescTagPlain, ""},
  };
  for (Case& c : cases) {
    c.d->Resolve();
    std::unique_ptr<ACodeDesc> back = RoundTrip(*c.d);
    ASSERT_TRUE(back) << c.what;
    EXPECT_EQ(typeid(*back), typeid(*c.d)) << c.what;
    EXPECT_EQ(back->GetKind(), c.d->GetKind()) << c.what;
    // Compared before IsEqual is called, since that comparison may resolve the descriptor and so
    // fill in a code number the reading had not supplied.
    EXPECT_EQ(back->GetCodeNumber(), c.d->GetCodeNumber()) << c.what;
    EXPECT_EQ(back->GetStreamTag(), c.tag) << c.what;
    EXPECT_TRUE(back->IsEqual(*c.d)) << c.what;
    if (!c.name.empty()) {
      EXPECT_EQ(NameOf(*back), c.name) << c.what << ": named after reading";
    }
  }
}

TEST_F(CodeDescriptors, NamesFollowTheStructure) {
  // With false the number is a place in the method list, counted from 1; with true it is the
  // method's own number. Place 1 and number 12 both name Compute Totals.
  EXPECT_EQ(NameOf(*std::make_unique<AProcDesc>(0, false)), "??") << "an index below 1";
  EXPECT_EQ(NameOf(*std::make_unique<AProcDesc>(1, false)), "Compute Totals") << "by place in the list";
  EXPECT_EQ(NameOf(*std::make_unique<AProcDesc>(12, true), true, 7), "Compute") << "cut at the maximum";
  EXPECT_EQ(NameOf(*std::make_unique<AProcDesc>(99, true)), "") << "no such method: unresolved";
  EXPECT_FALSE(std::make_unique<AProcDesc>(99, true)->Resolve());
  EXPECT_EQ(NameOf(*std::make_unique<ALayoutDesc>(nullptr, 1)), ": ??") << "no table name before the separator";
  ALayoutDesc listForm(fCustomers, 2);
  EXPECT_EQ(NameOf(listForm, true), "Customers: List");
  unsigned char expected[256];
  GetIndexedString(expected, 444, 1);
  EXPECT_EQ(NameOf(listForm, false), S(expected)) << "the list form has no method code";
  EXPECT_EQ(NameOf(*std::make_unique<ATriggerDesc>(fOrders)), "Trigger of Orders");
  EXPECT_EQ(NameOf(*std::make_unique<ATriggerDesc>(fLines)), "Trigger of Lines") << "a subtable by its field";
  EXPECT_EQ(NameOf(*std::make_unique<AFileFormulaDesc>(fCustomers)), "Customers");
  EXPECT_EQ(NameOf(*std::make_unique<AExpressionDesc>()), "Expression");
  EXPECT_EQ(NameOf(*std::make_unique<AExternalCallBackDesc>()), "Expression");
  const unsigned char form[] = "\004List", object[] = "\005bDone";
  AScriptDynaDesc inSubform(fCustomers, 1301, 0, form, object);
  // The name now comes from the subform's table and form number, 1101 being Input, and no longer
  // from the form List given to the constructor.
  inSubform.SetSubform(1, 1101);
  EXPECT_EQ(NameOf(inSubform), "[Customers]: Input: bDone");
  inSubform.SetSubform(2, 1101);
  EXPECT_EQ(NameOf(inSubform), "[Orders]") << "no such subform: the name stops after the table";
}

TEST_F(CodeDescriptors, ResolvingCompletesWhatAStreamLeftOut) {
  ADBProcDesc second(2), eleventh(11);
  EXPECT_TRUE(second.Resolve());
  EXPECT_EQ(second.GetCodeNumber(), 40);
  // A number past the table's ten entries still resolves, with code number 0, unlike a project
  // method that does not exist.
  EXPECT_TRUE(eleventh.Resolve());
  EXPECT_EQ(eleventh.GetCodeNumber(), 0);
  ATriggerDesc trigger(fOrders);
  EXPECT_TRUE(trigger.Resolve());
  EXPECT_EQ(trigger.GetCodeNumber(), 2);

  ALayoutDesc input(fCustomers, 1);
  // input has not been resolved when it is written. The comparison below resolves the descriptor
  // that was read, and its code number 501 then comes from the form's entry.
  std::unique_ptr<ACodeDesc> read = RoundTrip(input);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->IsEqual(input)) << "the read one is resolved by the comparison";
  EXPECT_EQ(read->GetCodeNumber(), 501);
  EXPECT_FALSE(ALayoutDesc(fCustomers, 2).IsEqual(input));

  std::unique_ptr<ACodeDesc> copy(input.Clone());
  EXPECT_EQ(NameOf(*copy), "Customers: Input");
  AProcDesc method(12, true);
  EXPECT_TRUE(method.LoadCode());
  EXPECT_NE(method.GetCodeHandle(), nullptr);
  EXPECT_FALSE(AProcDesc(99, true).LoadCode());
}

TEST_F(CodeDescriptors, StreamsWithoutADescriptorReadAsNone) {
  // Starts at 1, so the 0 expected below must have been set by the reading.
  int32_t err = 1;
  EXPECT_FALSE(RoundTrip(AExpressionDesc(), &err)) << "an expression is not stored";
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(RoundTrip(AExternalCallBackDesc(), &err));

  // Words written by hand in the order the reader takes them: the kind first and, at the end, the
  // number of steps in the path, which at 6 is refused.
  VHandleStreamVIT out;
  for (int16_t word : {int16_t(kCodeTrigger), int16_t(2), int16_t(kCodeTrigger), int16_t(1), int16_t(0), int16_t(6)})
    out.PutWord(word);
  TbHandle bytes = nullptr;
  out.DetachHandle(&bytes);
  VHandleStreamVIT in;
  in.AttachHandle(bytes);
  // Starts as a non-null pointer, so the null expected below must have been stored by the reader.
  // It is not dereferenced.
  ACodeDesc* read = reinterpret_cast<ACodeDesc*>(1);
  EXPECT_EQ(ReadCodeDescWithKind(in, &read), kCodeDescBadPath) << "a path of six steps";
  EXPECT_EQ(read, nullptr);

  // Just the kind and a code number are written; the reader has to report the early end and still
  // leave a null pointer.
  VHandleStreamVIT cut;
  cut.PutWord(kCodeFormMethod);
  cut.PutWord(501);
  cut.DetachHandle(&bytes);
  VHandleStreamVIT short_;
  short_.AttachHandle(bytes);
  EXPECT_NE(ReadCodeDescWithKind(short_, &read), 0) << "the content ends early";
  EXPECT_EQ(read, nullptr);
}

}  // namespace
