// The web-services wizard on the headless screen, driven by injected clicks in a language process: a
// description read from a file fills the services with their operations, a click on an operation
// fills its method and parameters, rows are added and deleted, and the proxy method is made; a file
// that cannot be read fills nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "design/methods/MethodEditor.h"
#include "app/shell/CompilerCommands.h"
#include "app/shell/UserModeWindow.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbMemory.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "services/xml/SoapWizard.h"
#include "services/xml/XmlState.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/VSystem.h"

namespace {

// The literals expected in the first test come from this text, so a change here means a change
// there. Price has documentation, two input parts and one output part; Stock has an input alone.
const char kDescription[] = R"(<?xml version="1.0"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
  xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:tns="urn:shop" targetNamespace="urn:shop">
  <message name="PriceIn"><part name="item" type="xsd:int"/><part name="currency" type="xsd:string"/></message>
  <message name="PriceOut"><part name="price" type="xsd:string"/></message>
  <portType name="ShopType">
    <operation name="Price"><documentation>Gives the price.</documentation>
      <input message="tns:PriceIn"/><output message="tns:PriceOut"/></operation>
    <operation name="Stock"><input message="tns:PriceIn"/></operation>
  </portType>
  <binding name="ShopBinding" type="tns:ShopType">
    <soap:binding style="rpc" transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="Price"><soap:operation soapAction="urn:shop#Price"/>
      <input><soap:body use="encoded" namespace="urn:shop"/></input></operation>
    <operation name="Stock"><soap:operation soapAction="urn:shop#Stock"/></operation>
  </binding>
  <service name="Shop"><documentation>The shop.</documentation>
    <port name="ShopPort" binding="tns:ShopBinding"><soap:address location="http://shop.test/soap"/></port>
  </service>
</definitions>)";

// The toolbox text is a Pascal string: byte 0 holds the length and the characters start at byte 1,
// so 256 bytes hold the longest one, 255 characters.
std::string ItemText(HierItem item) {
  unsigned char text[256] = {0};
  GetHierListItemText(item, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The lines of a list as shown: its top items with their children beneath.
std::vector<std::string> Shown(HierList* list) {
  // A null list gives the same empty result as a list without lines.
  std::vector<std::string> shown;
  if (!list) return shown;
  // The lines are brought up to date before lineCount is read, since the loop trusts that count.
  // Line numbers start at 1.
  UpdateHierListLines(list);
  for (int32_t line = 1; line <= list->lineCount; ++line)
    if (HierItem item = GetHierListLineItem(list, line)) shown.push_back(ItemText(item));
  return shown;
}

class WebServicesWizardTest : public LanguageProcessFixture {
 protected:
  static void SetUpTestSuite() {
    // The application services installed at this point are put back after Prepare, so the tests
    // run with them whatever Prepare installs.
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
  }
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    ClearModalDialogScreen();
    gVSystem = &fSystem;
    SetAlertsAllowed(false);
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before a wizard reads it.
    std::ofstream(folder.Path() + "/shop.wsdl") << kDescription;
  }
  void TearDown() override {
    ClearModalDialogScreen();
    // The global points into this fixture, so it is cleared before the fixture goes away.
    gVSystem = nullptr;
    LanguageProcessFixture::TearDown();
  }

  using Step = std::function<bool()>;
  // The wizard as the design menu opens it.
  void RunWizard(std::vector<Step> steps) {
    // The menu choice runs in a process of its own, which leaves the test body free to drive the
    // scheduler and feed the steps. The command packs the menu id in the high 16 bits and the item
    // in the low ones.
    const int16_t n = Spawn([](LanguageTask*) {
      DoUserMenuChoice((int32_t(kDesignMenuId) << 16) | kDesignWebServicesWizardItem);
    });
    ASSERT_GT(n, 0);
    // A step that never succeeds ends the loop after 20 seconds instead of hanging the test; the
    // expectations below then report how far it came.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t next = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      // A step is tried only when the wizard is open and both the injected input and the event
      // queue are drained, so the effects of the previous click are in place. At most one step
      // runs per pass, and one that returns false is tried again on the next pass. The order of
      // the conditions matters: the steps use Wizard() without a null check.
      if (next < steps.size() && Wizard() && Wizard()->IsOpen() && DisplayPendingInputCount() == 0 &&
          !TbEventAvail(kTbEveryEvent, nullptr) && steps[next]())
        ++next;
    }
    // The process ends only when the wizard closes, so each list of steps finishes with a click on
    // bCancel.
    EXPECT_FALSE(ProcessIsAlive(n)) << "the wizard did not close; steps done: " << next;
    EXPECT_EQ(next, steps.size());
    EXPECT_EQ(CurrentXmlState().soapWizard, nullptr);
  }
  static ASOAPWizardWindow* Wizard() { return CurrentXmlState().soapWizard; }
  static HierList* List(const char* variable) {
    // The dialog variable holds a reference to the list as a long. It is resolved at each call, so
    // no list pointer is kept from one step to the next.
    return HierListFromReference(uint32_t(GetDialogVariableLong(Wizard()->GetContext(), variable)));
  }
  // The object is looked up when the step runs, because no wizard exists yet when the steps are
  // built. The name is captured as a pointer, so it must outlive the step, as a string literal
  // does.
  static Step Click(const char* variable) {
    return [variable] {
      VFormObject* object = static_cast<VFormContext*>(Wizard()->GetContext()->form)->FindFormObjectByVariable(variable);
      if (!object) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  }
  // The line counts the rows as shown, from 1, children included. Without a list, a line height or
  // a geometry for the row, the step returns false and is retried.
  static Step ClickRow(const char* variable, int32_t line) {
    return [variable, line] {
      TbRect row{};
      HierList* list = List(variable);
      if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, line, &row, nullptr)) return false;
      InjectClickInFrontWindow(row);
      return true;
    };
  }
  // Writes the variable directly, with no key events.
  static Step Set(const char* variable, std::string text) {
    return [variable, text] {
      Wizard()->SetVariableText(variable, text);
      return true;
    };
  }
  // The step counts as done even when an expectation in it fails, so the later steps still run and
  // close the wizard. An ASSERT inside leaves only the check itself.
  static Step Check(std::function<void()> check) {
    return [check] {
      check();
      return true;
    };
  }

  TempFolder folder;
  TemporaryStructure structure;
  VSystem fSystem;
};

TEST_F(WebServicesWizardTest, ADescriptionFromAFileFillsServicesOperationsAndParameters) {
  const std::string address = "file://" + folder.Path() + "/shop.wsdl";
  RunWizard({
      // The address typed key by key: the entry's text, not yet its variable, is what is discovered.
      Click("vSoapURL"),
      [address] {
        // The cast keeps a path byte above 127 from being sign-extended in the event message. All
        // keys are posted in one step; the next click waits until they are consumed.
        for (char c : address) TbPostEvent(kTbKeyDown, uint8_t(c));
        return true;
      },
      Click("bSoapDiscover"),
      Check([&] {
        EXPECT_EQ(Shown(List("hlSoapWebServiceDetails")), (std::vector<std::string>{"Shop", "Price", "Stock"}));
        EXPECT_EQ(CurrentXmlState().recentWsdlAddresses, (std::vector<std::string>{address}));
        EXPECT_FALSE(Wizard()->IsObjectEnabled("bCreateUse"));
      }),
      ClickRow("hlSoapWebServiceDetails", 2),
      Check([] {
        EXPECT_EQ(Wizard()->GetVariableText("vSoapMethodName"), "proxy_Price");
        EXPECT_EQ(Wizard()->GetVariableText("vSoapMethodURL"), "http://shop.test/soap");
        EXPECT_EQ(Wizard()->GetVariableText("vSoapSoapAction"), "urn:shop#Price");
        EXPECT_EQ(Wizard()->GetVariableText("vSoapNameSpace"), "urn:shop");
        EXPECT_EQ(Wizard()->GetVariableLongText("saSoapMethoddetails"), "Gives the price.");
        // The three lists are parallel, one row per parameter: the two input parts first, then the
        // output part. The types lose their xsd: prefix.
        EXPECT_EQ(Shown(List("hlSoapParamNameList")), (std::vector<std::string>{"item", "currency", "price"}));
        EXPECT_EQ(Shown(List("hlSoapParamTypeList")), (std::vector<std::string>{"int", "string", "string"}));
        EXPECT_EQ(Shown(List("hlSoapParamInOutList")), (std::vector<std::string>{"in", "in", "out"}));
        EXPECT_TRUE(Wizard()->IsObjectEnabled("bCreateUse"));
      }),
      // A row selected in one list is selected in the three, and loads the editors.
      ClickRow("hlSoapParamTypeList", 2),
      Check([] {
        EXPECT_EQ(Wizard()->SelectedParameter(), 2);
        EXPECT_EQ(Wizard()->GetVariableText("vSoapParamName"), "currency");
        EXPECT_EQ(Wizard()->GetVariableLong("vSoapParamIn"), 1);
      }),
      Click("bNew"),
      Check([] {
        // The new row goes after the three existing ones and is selected as row 4, so the bDelete
        // that follows removes it and leaves three.
        EXPECT_EQ(Shown(List("hlSoapParamNameList")).back(), "new_arg");
        EXPECT_EQ(Wizard()->SelectedParameter(), 4);
      }),
      Click("bDelete"),
      Check([] { EXPECT_EQ(Shown(List("hlSoapParamNameList")).size(), 3u); }),
      // The proxy method is made in the structure, one tokenised line per line of its text.
      Click("bCreateUse"),
      Check([] {
        MethodSite site;
        // The name is a Pascal string: \x0B is its length, 11, for the six characters of "proxy_"
        // and the five of "Price". The escape ends there because p is no hex digit.
        const int16_t position = FindProjectMethod(reinterpret_cast<const unsigned char*>("\x0Bproxy_Price"), site);
        ASSERT_GT(position, 0) << "the method is in the structure's list";
        int16_t lines = 0;
        int32_t header[2] = {};
        TbHandle code = LoadStructureMethodCode(ProjectMethodAt(position).number, &lines, header);
        ASSERT_NE(code, nullptr);
        // The count is compared by magnitude, so its sign does not matter here.
        EXPECT_GE(std::abs(lines), 15) << "the header, declarations, call and results";
        // The loaded code is a handle that the caller must dispose of.
        TbDisposeHandle(code);
      }),
      // It opens in the method editor; closed, the wizard goes on.
      [] {
        MethodSite site;
        const int16_t position = FindProjectMethod(reinterpret_cast<const unsigned char*>("\x0Bproxy_Price"), site);
        MethodEditor* editor = position > 0 ? FindMethodEditor(ProjectMethodAt(position).number) : nullptr;
        // The editor may not be open yet on this pass; false makes the loop come back.
        if (!editor || !editor->IsOpen()) return false;
        editor->Cancel();
        return true;
      },
      // The clicks go to the front window: the wizard's again once the editor's window is gone.
      [] { return TbFrontWindow() == Wizard()->GetNativeWindow(); },
      // The service again: no method, no parameters.
      ClickRow("hlSoapWebServiceDetails", 1),
      Check([] {
        EXPECT_EQ(Wizard()->GetVariableLongText("saSoapMethoddetails"), "The shop.");
        EXPECT_TRUE(Shown(List("hlSoapParamNameList")).empty());
        EXPECT_EQ(Wizard()->GetVariableText("vSoapMethodName"), "");
        EXPECT_FALSE(Wizard()->IsObjectEnabled("bCreateUse"));
      }),
      Click("bCancel"),
  });
}

TEST_F(WebServicesWizardTest, AFileThatCannotBeReadFillsNothingAndTheAddressIsKeptOnce) {
  // SetUp writes only shop.wsdl, so this path names no file.
  const std::string missing = "file://" + folder.Path() + "/none.wsdl";
  RunWizard({
      Set("vSoapURL", missing),
      Click("bSoapDiscover"),
      Click("bSoapDiscover"),
      Check([&] {
        EXPECT_TRUE(Shown(List("hlSoapWebServiceDetails")).empty());
        // Two discoveries of the same address leave one entry, and the failed reading does not
        // keep it out.
        EXPECT_EQ(CurrentXmlState().recentWsdlAddresses, (std::vector<std::string>{missing}));
        EXPECT_TRUE(Wizard()->IsObjectEnabled("vSoapURL")) << "enabled again after the discovery";
      }),
      Click("bCancel"),
  });
}

}  // namespace
