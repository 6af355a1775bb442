/*
 * Loads the sealed server file at the first request and answers its two keys from the tree kept in
 * the shell state. Both getters go through Read, which opens the file when needed, so a caller
 * need not open it first. A failed open keeps nothing, so the next request looks at the disk
 * again.
 */
#include "app/shell/SealedServerFile.h"

#include <memory>

#include "app/shell/AppShellState.h"
#include "app/shell/VXmlPrefsFile.h"
#include "toolbox/streams/ExtensionsFolder.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

constexpr char kSelectNamePath[] = "/Network/SelectName";
constexpr char kAddressPath[] = "/Connection/IPAdress";
constexpr char kDocumentElement[] = "/Core";
constexpr int32_t kNameCharacters = 255;

SealedServer& Sealed() { return CurrentAppShellState().sealedServer; }

int16_t Read(const char* path, int32_t limit, std::string* out) {
  out->clear();
  if (int16_t error = OpenSealedServerFile(); error != 0) return error;
  VText text;
  // The path is tried as given, then below the document element: /Network/SelectName is looked up
  // second as /Core/Network/SelectName.
  if (!Sealed().prefs->GetText(path, text) && !Sealed().prefs->GetText((std::string(kDocumentElement) + path).c_str(), text))
    return kSealedServerKeyAbsent;
  if (text.GetLength() > limit) text.SetLength(limit);
  // Room for 255 characters of at most four UTF-8 bytes each and the ending zero, 1021 bytes.
  char bytes[4 * kNameCharacters + 1];
  text.ToCString(bytes, sizeof bytes, kCharSetUtf8);
  *out = bytes;
  return 0;
}

}  // namespace

int16_t OpenSealedServerFile() {
  if (Sealed().prefs) return 0;
  std::unique_ptr<VPath> path(NewExtensionsFolderBesideProgram());
  auto* folder = dynamic_cast<VFolder*>(path.get());
  if (!folder) return kSealedServerMissing;
  VText name;
  name.FromCString(kSealedServerFileName, kCharSetUtf8);
  auto file = std::make_unique<VFile>(*folder, name, 0, 0, 0);
  if (!file->Exists()) return kSealedServerMissing;
  auto prefs = std::make_unique<VXmlPrefsFile>(file.get(), nullptr);
  if (!prefs->Load()) return kSealedServerMissing;  // a tree that does not parse is dropped
  // The state takes both only after the parse succeeded. The tree was made from this file pointer,
  // so the two are kept together.
  Sealed().file = file.release();
  Sealed().prefs = prefs.release();
  return 0;
}

int16_t GetSealedServerSelectName(std::string* name) { return Read(kSelectNamePath, kNameCharacters, name); }

int16_t GetSealedServerAddress(std::string* address) { return Read(kAddressPath, kNameCharacters, address); }

void ForgetSealedServerFile() {
  // The tree goes before the file it was made from.
  delete Sealed().prefs;
  delete Sealed().file;
  Sealed() = SealedServer{};
}
