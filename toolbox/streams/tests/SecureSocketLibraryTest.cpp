// The secure-socket library bound over the machine's TLS library: all thirteen entries or nothing,
// unloaded once however often asked, the library file taken from the station settings, and the two
// file paths set and cleared to their last byte.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/host/HostFolders.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/SecureSocketLibrary.h"

namespace {

// The binding and the paths are shared by the whole process. Undoing both after each test, even
// one that stopped at a failed assertion, lets the next start unloaded, as the first test demands.
class SecureSocketLibrary : public ::testing::Test {
 protected:
  void TearDown() override {
    UnloadSecureSocketLibrary();
    ClearSecureSocketPaths();
  }
};

TEST_F(SecureSocketLibrary, TheTlsLibraryBindsEveryEntryAndUnloadsOnce) {
  ASSERT_FALSE(IsSecureSocketLoaded());
  ASSERT_TRUE(BindSecureSocketLibrary(kDefaultSecureSocketLibrary));
  EXPECT_TRUE(IsSecureSocketLoaded());
  EXPECT_TRUE(SecureSocketLoaded);
  Security* security = GetSecureSocketObject();
  ASSERT_NE(security, nullptr);
  EXPECT_EQ(security, SecureSocketObject);
  for (int32_t i = 0; i < kSecureSocketEntryCount; ++i) EXPECT_NE(security->GetEntry(i), nullptr) << i;
  // An index equal to the count is answered with null, so the end of the entries can be asked for
  // without harm.
  EXPECT_EQ(security->GetEntry(kSecureSocketEntryCount), nullptr);
  EXPECT_TRUE(security->MakeAndFreeDigest());
  EXPECT_TRUE(BindSecureSocketLibrary(kDefaultSecureSocketLibrary)) << "bound already";
  // A second bind answers true but keeps the object, so pointers fetched earlier still hold.
  EXPECT_EQ(GetSecureSocketObject(), security) << "not bound twice";

  UnloadSecureSocketLibrary();
  EXPECT_FALSE(IsSecureSocketLoaded());
  EXPECT_EQ(GetSecureSocketObject(), nullptr);
  UnloadSecureSocketLibrary();  // nothing left to free
  EXPECT_FALSE(IsSecureSocketLoaded());
  ASSERT_TRUE(BindSecureSocketLibrary(kDefaultSecureSocketLibrary)) << "a later load binds it again";
}

TEST_F(SecureSocketLibrary, ALibraryThatIsMissingOrLacksAnEntryBindsNothing) {
  struct Case {
    const char* file;
    const char* why;
  } const kCases[] = {
      {"libc.so.6", "a library without the entries"},
      {"/nowhere/libssl.so.3", "no such file"},
      {"lib/libssl.so.3", "a path relative to the current folder"},
      {"", "no name"},
  };
  for (const Case& c : kCases) {
    EXPECT_FALSE(BindSecureSocketLibrary(c.file)) << c.why;
    EXPECT_FALSE(IsSecureSocketLoaded()) << c.why;
    // A failed bind must leave no half-filled object for later callers to find.
    EXPECT_EQ(GetSecureSocketObject(), nullptr) << c.why;
  }
}

TEST_F(SecureSocketLibrary, TheEntriesKeepTheirOrder) {
  const char* const kOrder[] = {"SLInitialize", "SLRelease", "SLCTRSAKey", "SLDTRSAKey", "SLCTx509CSR",
                                "SLDTx509CSR", "SLCTDigest", "SLDTDigest", "SLCTSSLSocket", "SLDTSSLSocket",
                                "SLCTx509", "SLDTx509", "SLCTSSLSocketFromSock"};
  // Entries are fetched by position, so a changed order would hand out the wrong function. The
  // loop runs to the count, so a new entry needs its name in the list above as well.
  for (int32_t i = 0; i < kSecureSocketEntryCount; ++i) EXPECT_STREQ(kSecureSocketEntries[i].entry, kOrder[i]);
}

TEST_F(SecureSocketLibrary, TheLibraryFileIsAStationSetting) {
  TempFolder windows;
  // The folder is a process-wide setting, so the old one is kept and put back at the end. The
  // checks between are EXPECTs, which do not leave the test early.
  const std::string before = HostWindowsFolder();
  HostSetWindowsFolder(windows.Path());
  // No settings file exists in the new folder yet, hence the default.
  EXPECT_EQ(SecureSocketLibraryFile(), kDefaultSecureSocketLibrary);
  // The unnamed stream is destroyed at the end of the statement, which closes the file before it
  // is read. The next call sees the new value, so the setting is not remembered from the first.
  std::ofstream(windows / "Q9.INI") << "[Q9_Station]\nSecureSocketLibrary=/opt/tls/libssl.so.3\n";
  EXPECT_EQ(SecureSocketLibraryFile(), "/opt/tls/libssl.so.3");
  HostSetWindowsFolder(before);
}

TEST_F(SecureSocketLibrary, ThePathsAreSetAndClearedWhole) {
  SetSecureSocketPaths("/srv/q9");
  EXPECT_STREQ(GetSecureSocketCertificatePath(), "/srv/q9/cert.pem");
  EXPECT_STREQ(GetSecureSocketKeyPath(), "/srv/q9/key.pem");
  SetSecureSocketPaths(std::string(400, 'a'));
  // A folder of 400 characters is cut to fit, with the last byte kept for the closing zero.
  EXPECT_EQ(std::strlen(GetSecureSocketKeyPath()), size_t(kSecureSocketPathSize - 1));
  ClearSecureSocketPaths();
  for (const char* path : {GetSecureSocketCertificatePath(), GetSecureSocketKeyPath()}) {
    // Looks at each byte, since a string comparison would stop at the first zero and miss the rest
    // of the long path set before.
    for (int32_t i = 0; i < kSecureSocketPathSize; ++i) ASSERT_EQ(path[i], 0) << i;
  }
}

}  // namespace
