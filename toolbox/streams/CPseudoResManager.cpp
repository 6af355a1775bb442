// CPseudoResManager: the chain searches and the module state. The chain holds the files opened or
// created, newest first; alternate and cache files leave it at once and are reached through their
// owners and through the list of every file object.
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/CPseudoResManager.h"

#include "toolbox/streams/CPseudoCustResFile.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/PseudoResDialogServices.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

// Walks the list of every file object from its last entry to its first, so when several match, the
// one latest in the list wins. Files outside the chain are reached too. A list that does not exist
// yet gives null, the same as no match.
template <typename Fn>
CPseudoResFile* NewestFirst(Fn matches) {
  if (!gAllPseudoResFiles) return nullptr;
  for (int32_t k = gAllPseudoResFiles->GetCount() - 1; k >= 0; --k) {
    auto* file = static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(k));
    if (matches(file)) return file;
  }
  return nullptr;
}

}  // namespace

// Compares addresses only and never looks inside the file, so null or a file that was never linked
// simply gives false.
bool CPseudoResManager::InChain(const CPseudoResFile* file) const {
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    if (f == file) return true;
  }
  return false;
}

void CPseudoResManager::JoinChain(CPseudoResFile* file) {
  NotePseudoResourceChange();
  // Linking a file a second time would close the chain into a loop: with A before B, joining B
  // again would make B point at A while A still points at B, and every search would run forever. A
  // file already in the chain keeps its place and only becomes current.
  if (!InChain(file)) {
    file->SetNext(fHead);
    fHead = file;
  }
  fCurrent = file;
}

// Takes the file out of the chain without destroying it. A file that is not in the chain leaves
// the links and the current file as they were.
void CPseudoResManager::Unlink(CPseudoResFile* file) {
  NotePseudoResourceChange();
  CPseudoResFile* previous = nullptr;
  for (CPseudoResFile* f = fHead; f; previous = f, f = f->GetNext()) {
    if (f != file) continue;
    if (previous) {
      previous->SetNext(f->GetNext());
    } else {
      fHead = f->GetNext();
    }
    // The next older file becomes current, or the one before it when the last is removed. With C,
    // B, A in the chain, removing a current B selects A, removing a current A selects B, and
    // removing a sole file leaves none. This has to come before the link is cleared below, because
    // f and file are the same object.
    if (fCurrent == file) fCurrent = f->GetNext() ? f->GetNext() : previous;
    file->SetNext(nullptr);
    return;
  }
}

bool CPseudoResManager::MakeCurrent(int16_t refNum) {
  CPseudoResFile* file = FileOfRef(refNum);
  if (!file) return false;
  // A file outside the chain is accepted but does not become current, which keeps fCurrent either
  // null or a member of the chain.
  if (InChain(file)) fCurrent = file;
  NotePseudoResourceChange();
  PseudoResError = 0;
  return true;
}

CPseudoResFile* CPseudoResManager::FileOfRef(int16_t refNum) {
  // Zero is the number an object has before it is given one, so it is refused here instead of
  // matching such an object.
  CPseudoResFile* file =
      refNum == 0 ? nullptr : NewestFirst([refNum](CPseudoResFile* f) { return f->GetRefNum() == refNum; });
  PseudoResError = file ? 0 : kPseudoResNoFile;
  return file;
}

// The object passed as orObject matches by address whatever its server number is. PseudoResError
// is not touched here.
CPseudoResFile* CPseudoResManager::FileOfServerRef(int32_t serverRef, const CPseudoResFile* orObject) {
  return NewestFirst(
      [&](CPseudoResFile* f) { return f->GetServerFileRef() == serverRef || (orObject && f == orObject); });
}

CPseudoResFile* CPseudoResManager::FileWith(TbTypeCode type, int16_t id, bool includeProtected) {
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    if (f->FindEntry(type, id, nullptr, nullptr, includeProtected)) return f;
  }
  PseudoResError = kPseudoResNotFound;
  return nullptr;
}

CPseudoResFile* CPseudoResManager::FileOfHandle(TbHandle data) {
  if (!data) return nullptr;
  // Covers the whole list, so data held by an alternate or cache file finds its owner as well.
  // Objects without a loaded map are passed over before their entries are searched.
  return NewestFirst([data](CPseudoResFile* f) {
    int16_t t = 0, i = 0;
    return f->IsMapLoaded() && f->FindEntryOfHandle(data, &t, &i);
  });
}

// ---- slots ----

bool CPseudoResManager::AddResource(TbHandle data, TbTypeCode type, int16_t id, bool convert) {
  if (!fCurrent) {
    PseudoResError = kPseudoResNoFile;
    return false;
  }
  return fCurrent->AddResource(data, type, id, convert);
}

bool CPseudoResManager::WriteNewResource(const void* data, int32_t length, TbTypeCode type, int16_t id,
                                         uint32_t stamp) {
  if (!fCurrent) {
    PseudoResError = kPseudoResNoFile;
    return false;
  }
  return fCurrent->WriteNewResource(data, length, type, id, stamp);
}

TbHandle CPseudoResManager::GetResource(TbTypeCode type, int16_t id, bool includeProtected) {
  PseudoResError = kPseudoResNotFound;
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    // The first file with the entry decides: if its load fails, null is returned with that file's
    // error, and older files are not tried.
    if (f->FindEntry(type, id, nullptr, nullptr, includeProtected)) return f->GetResource(type, id, includeProtected);
  }
  PseudoResError = kPseudoResNotFound;
  return nullptr;
}

bool CPseudoResManager::VisitResource(TbTypeCode type, int16_t id, bool includeProtected,
                                      CPseudoResVisitor& visitor) {
  PseudoResError = kPseudoResNotFound;
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    if (f->VisitResource(type, id, includeProtected, visitor)) return true;
    // Only "not found" lets the search go on to an older file. Any other outcome ends it, so a
    // failed load is not hidden by a resource with the same type and id further down.
    if (PseudoResError != kPseudoResNotFound) return false;
  }
  return false;
}

int16_t CPseudoResManager::GetNamedResourceID(TbTypeCode type, const unsigned char* name, bool includeProtected) {
  PseudoResError = kPseudoResNotFound;
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    // An id of 0 means the file has no such name, and the search continues.
    if (int16_t id = f->GetNamedResourceID(type, name, includeProtected)) return id;
  }
  return 0;
}

bool CPseudoResManager::GetResourceName(TbTypeCode type, int16_t id, unsigned char* name) {
  // The caller gets an empty string, length byte 0, even when the chain is empty.
  name[0] = 0;
  PseudoResError = fHead ? kPseudoResNotFound : kPseudoResNoFile;
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    if (f->GetResourceName(type, id, name)) return true;
  }
  return false;
}

bool CPseudoResManager::SetResourceName(TbTypeCode type, int16_t id, const unsigned char* name) {
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    if (f->FindEntry(type, id, nullptr, nullptr, true)) return f->SetResourceName(type, id, name);
  }
  PseudoResError = kPseudoResNotFound;
  return false;
}

TbHandle CPseudoResManager::GetResourceNames(TbTypeCode type) {
  if (!fCurrent) {
    PseudoResError = kPseudoResNoFile;
    return nullptr;
  }
  return fCurrent->GetResourceNames(type);
}

VWordArray* CPseudoResManager::GetResourceIDs(TbTypeCode type) {
  if (!fCurrent) return nullptr;
  return fCurrent->GetResourceIDs(type);
}

VLongArray* CPseudoResManager::GetTypes() {
  if (!fCurrent) {
    PseudoResError = kPseudoResNoFile;
    return nullptr;
  }
  return fCurrent->GetTypes();
}

int32_t CPseudoResManager::GetResourceSize(TbTypeCode type, int16_t id) {
  if (!fHead) {
    PseudoResError = kPseudoResNoFile;
    return -1;
  }
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    const int32_t size = f->GetResourceSize(type, id);
    // A resource of length 0 is a valid answer; only a negative size sends the search on.
    if (size >= 0) return size;
  }
  return -1;
}

bool CPseudoResManager::ChangedResource(TbHandle data) {
  CPseudoResFile* file = FileOfHandle(data);
  if (!file) {
    PseudoResError = kPseudoResNoFileOfHandle;
    return false;
  }
  return file->ChangedResource(data);
}

TbHandle CPseudoResManager::FindResourceHandle(TbTypeCode type, int16_t id) {
  if (!fCurrent) {
    PseudoResError = kPseudoResNoFile;
    return nullptr;
  }
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    if (f->FindEntry(type, id, nullptr, nullptr, false)) {
      TbHandle data = f->FindResourceHandle(type, id);
      PseudoResError = 0;
      return data;
    }
  }
  // Finding nothing is not an error here, so callers must test the handle and not PseudoResError.
  PseudoResError = 0;
  return nullptr;
}

// ---- updates ----

// Alternate files hold written resources too; they are updated with the file they belong to.
void CPseudoResManager::UpdateAll() {
  for (CPseudoResFile* f = fHead; f; f = f->GetNext()) {
    if (!f->IsLocal()) continue;
    // A failed update does not stop the loop; the remaining files are still written.
    f->UpdateFile();
    // An alternate can be attached before its file exists on disk, hence the test that it is open.
    if (CPseudoCustResFile* alternate = f->GetAlternate(); alternate && alternate->IsOpen()) alternate->UpdateFile();
  }
  if (gStructurePseudoResFile) TbFlushVolume(gStructurePseudoResFile->GetSpec().vRefNum);
}

// The alternate is made on first request and kept by its owner, so later calls return the same
// object and ignore creator.
CPseudoCustResFile* CPseudoResManager::GetAlternateFile(CPseudoResFile* file, TbTypeCode creator) {
  if (!file) return nullptr;
  if (CPseudoCustResFile* alternate = file->GetAlternate()) return alternate;
  auto* alternate = new CPseudoCustResFile(file->GetSpec(), creator);
  if (!alternate) {
    PseudoResError = kPseudoResNoMemory;
    return nullptr;
  }
  alternate->SetTag(kPseudoResTagAlternate);
  // A client's mirror of the server's structure has the mirror of the server's alternate file.
  if (!file->IsLocal()) {
    if (!gServerAlternateRef || !alternate->OpenRemote(gServerAlternateRef)) {
      // The error is saved before the delete, since destroying the object may change
      // PseudoResError, and is put back afterwards. Without a server reference no open was tried,
      // so "no file" is reported instead.
      const int16_t error = gServerAlternateRef ? PseudoResError : int16_t(kPseudoResNoFile);
      delete alternate;
      SetPseudoResError(error);
      return nullptr;
    }
    // Left in the chain, the alternate would answer ordinary searches and could stay the current
    // file.
    Unlink(alternate);
    file->SetAlternate(alternate);
    return alternate;
  }
  // An alternate file that does not exist yet is created by the first write into it.
  if (!alternate->Open(true) && PseudoResError != kTbFnfErr) {
    delete alternate;
    // A Pascal string: the first byte, 0x23, is the length, 35 characters, and must change with
    // the text.
    static const unsigned char kDamaged[] = "\x23TBD:Your alternate file is damaged.";
    ShowPseudoResAlert(kDamaged);
    return nullptr;
  }
  // Clears the "file not found" that opening a missing alternate leaves, as that case counts as
  // success.
  PseudoResError = 0;
  file->SetAlternate(alternate);
  return alternate;
}
