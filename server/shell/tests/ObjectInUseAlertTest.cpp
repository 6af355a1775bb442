// Who holds a design object, as a client learns it from a real server: another client holding the
// edit lock of a resource of the structure is named by its user and machine; once it lets go nobody
// is named.
#include <unistd.h>

#include <chrono>
#include <string>

#include "design/structure/ExplorerTrash.h"
#include "design/structure/ObjectInUseAlert.h"
#include "server/requests/tests/FolderStructure.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "tests/TempFolder.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class ObjectInUse : public ClientMethodFixture {
 protected:
  ObjectInUse() : ClientMethodFixture(kFolderStructureSettings) {}
};

TEST_F(ObjectInUse, TheClientHoldingADesignObjectIsNamedByItsUserAndMachine) {
  std::string user, station, afterUser, afterStation;
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  TempFolder cache;
  RunConnected([&] {
    TbFileSpec spec{};
    TbPathToFileSpec((cache.Path() + "/Base.LOCQ").c_str(), &spec);
    const int16_t mirror = OpenServerStructure(spec);
    ASSERT_NE(mirror, 0) << "the client's mirror of the server's structure";
    // The structure's head, which the structure window holds while it changes the table list.
    const TbTypeCode type = TbFourCC("PRQ9");
    const int16_t id = 0;
    ASSERT_NE(GetPseudoResource(type, id, false), nullptr);
    ASSERT_NE(gServerStructureRef, 0);
    const Fields address = Fields().L(gServerStructureRef).L(int32_t(type)).W(id).W(0);
    ASSERT_EQ(other.Send(kRequestFetchForEditing, address).status, 0) << "the other client takes the lock";
    unsigned char u[256] = {0}, s[256] = {0};
    ObjectHolderTexts(type, id, nullptr, u, s);
    user = Text(u);
    station = Text(s);
    other.Send(kRequestReleaseEditLock, address);
    ObjectHolderTexts(type, id, nullptr, u, s);
    afterUser = Text(u);
    afterStation = Text(s);
    ClosePseudoResFile(mirror, false);
  });
  EXPECT_EQ(user, "Designer");
  EXPECT_EQ(station, "station") << "the machine the other client named at its login";
  EXPECT_EQ(afterUser, "");
  EXPECT_EQ(afterStation, "");
}

// A method's code that another designer holds is not deleted here (the deletion asks who holds it
// first); once they let go it may be.
TEST_F(ObjectInUse, AMethodAnotherDesignerHoldsCountsAsHeldUntilTheyLetGo) {
  bool held = false, afterwards = true;
  TestClient other;
  ASSERT_EQ(other.Open(server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  TempFolder cache;
  RunConnected([&] {
    TbFileSpec spec{};
    TbPathToFileSpec((cache.Path() + "/Base.LOCQ").c_str(), &spec);
    const int16_t mirror = OpenServerStructure(spec);
    ASSERT_NE(mirror, 0);
    const TbTypeCode type = TbFourCC("CCQ9");
    const int16_t id = 900;
    const char code[] = "code";
    ASSERT_TRUE(AddNewPseudoResource(code, 4, type, id)) << "the method's code on the server";
    const Fields address = Fields().L(gServerStructureRef).L(int32_t(type)).W(id).W(0);
    ASSERT_EQ(other.Send(kRequestFetchForEditing, address).status, 0) << "the other client takes the lock";
    const unsigned char name[] = "\x05" "Alpha";
    held = MethodHeldElsewhere(id, name);
    other.Send(kRequestReleaseEditLock, address);
    afterwards = MethodHeldElsewhere(id, name);
    ClosePseudoResFile(mirror, false);
  });
  EXPECT_TRUE(held);
  EXPECT_FALSE(afterwards);
}

}  // namespace
