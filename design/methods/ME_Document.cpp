// The document's line operations keep one invariant: record n's start is the offset of line n's first unit,
// and the records cover the text in order, so a line is found by walking (or bisecting) the records and an
// edit only shifts the records after it. Lines are parsed from their plain text (the hidden runs taken
// out); a committed line takes the parser's normalised text, the line being typed its styled source.
#include "design/methods/ME_Document.h"

#include <algorithm>
#include <cstring>

#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/LineCheck.h"
#include "design/methods/ME_BreakManager.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditorTexts.h"
#include "design/methods/MethodEditorState.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VSharedUniString.h"

namespace {

constexpr TbTypeCode kCodeListType = TbFourCC("TPQ9");
// The first 8 bytes hold the four int16 coordinates; SaveWindowRect writes the other 6 as zeros,
// and LoadWindowRect asks for no more than the 8.
constexpr int32_t kRectBytes = 14;

VSharedUniString Shared(const std::u16string& text) { return VSharedUniString(text.data(), int32_t(text.size())); }

std::u16string Own(const VSharedUniString& text) {
  std::u16string out;
  out.reserve(size_t(text.GetLength()));
  for (int32_t i = 0; i < text.GetLength(); ++i) out += text[i];
  return out;
}

// Space, no-break space and tab: the units whose number may differ between the typed text and its
// normal form, so MapCaret leaves them out of its count.
bool Insignificant(char16_t c) { return c == u' ' || c == 160 || c == 9; }

// The piece's plain text and the caret moved into it.
std::u16string PlainWithCaret(const std::u16string& piece, int32_t* caret) {
  std::u16string plain;
  plain.reserve(piece.size());
  int32_t mapped = -1;
  for (size_t i = 0; i < piece.size();) {
    // The first unit at or past the caret fixes its place, so a caret inside a hidden run lands
    // after the run. With one run followed by "ab" and the caret at 4, the result is 1, between
    // the two letters.
    if (caret && mapped < 0 && int32_t(i) >= *caret) mapped = int32_t(plain.size());
    if (ME_IsRunStart(piece, i)) {
      i += kRunLength;
      continue;
    }
    plain += piece[i++];
  }
  // A caret at or past the end of the piece meets no unit in the loop and goes to the end of the
  // plain text.
  if (caret) *caret = mapped < 0 ? int32_t(plain.size()) : mapped;
  return plain;
}

// The place in the normalised text after as many significant characters (not spaces) as stood before
// the caret in the source, past the runs that follow.
int32_t MapCaret(const std::u16string& plain, int32_t caret, const std::u16string& normal) {
  // Counting characters rather than offsets lets the caret survive changed spacing. For plain
  // "a:=b" with the caret at 3 and a normal text "a := b", three significant characters are
  // counted and the result is 4, just after the "=".
  int32_t wanted = 0;
  for (int32_t i = 0; i < caret && i < int32_t(plain.size()); ++i)
    if (!Insignificant(plain[size_t(i)])) ++wanted;
  // A caret at the end stays at the end even when the normal form has dropped or added spaces
  // there, which the count alone would not show.
  if (caret >= int32_t(plain.size())) return int32_t(normal.size());
  size_t at = 0;
  int32_t seen = 0;
  while (at < normal.size()) {
    if (ME_IsRunStart(normal, at)) {
      at += kRunLength;
      continue;
    }
    if (seen == wanted) break;
    if (!Insignificant(normal[at])) ++seen;
    ++at;
    if (seen == wanted) {
      while (at < normal.size() && ME_IsRunStart(normal, at)) at += kRunLength;
      break;
    }
  }
  return int32_t(std::min(at, normal.size()));
}

// User 1 stands in when no service is set or when it answers 0, so the window rectangle's type has
// a user number other than zero.
int16_t CurrentUser() {
  const auto currentUserId = Installed<ApplicationServices>().currentUserId;
  const int16_t user = currentUserId ? currentUserId() : 1;
  return user == 0 ? 1 : user;
}

// The letter fills the top byte and the user number the low ones, giving each user a separate
// rectangle per method: user 1 gives 0x6C000001. The cast to uint16_t keeps a negative number from
// spreading its sign bits into the letter.
TbTypeCode WindowRectType() { return (TbTypeCode('l') << 24) | (uint32_t(uint16_t(CurrentUser())) & 0xFFFFFF); }

void Alert(const std::string& text) {
  if (!AlertsAllowed()) return;
  unsigned char message[256];
  // The alert takes a length byte followed by the characters, so the text is cut at 255 bytes to
  // fit both the byte and the buffer.
  message[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(message + 1, text.data(), message[0]);
  ShowAttentionAlert(message);
}

}  // namespace

bool ME_KindOpensBlock(uint8_t kind) {
  switch (kind) {
    case kTokenWhile: case kTokenIf: case kTokenElse: case kTokenCaseOf: case kTokenCaseBranch: case kTokenFor:
    case kTokenRepeat:
      return true;
    default:
      return false;
  }
}

std::u16string ME_FilterInsertedText(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == 10) {
      // The test looks at the source text, not at what was written, so a pair CR LF gives one line
      // end while two line feeds in a row give two: "a", CR, LF, LF, "b" becomes "a", CR, CR, "b".
      if (i == 0 || text[i - 1] != 13) out += kLineEnd;
    } else if (c >= 32 || c == 9 || c == 13) {
      out += c;
    }
  }
  return out;
}

std::u16string ME_Utf8ToText(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    uint32_t code = 0;
    size_t length = 0;
    if (b < 0x80) code = b, length = 1;
    else if ((b & 0xE0) == 0xC0) code = b & 0x1F, length = 2;
    else if ((b & 0xF0) == 0xE0) code = b & 0x0F, length = 3;
    else if ((b & 0xF8) == 0xF0) code = b & 0x07, length = 4;
    // A byte that can't begin a sequence leaves length at 0 and is refused here, as is a sequence
    // cut off by the end of the string; the loop below therefore reads no byte past the end.
    bool valid = length > 0 && i + length <= n;
    for (size_t k = 1; valid && k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) valid = false;
      else code = (code << 6) | (s[i + k] & 0x3F);
    }
    // The smallest code that needs each length, indexed by length. A longer spelling of a smaller
    // code is refused: C0 80 decodes to 0, below 0x80. Surrogate codes and codes above 0x10FFFF
    // are refused with it.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (!valid) {
      out += kNotText;
      // One byte is skipped, not the whole expected length, so text after a broken sequence is
      // still read: E2 82 41 gives two U+FFFD and then "A".
      ++i;
      continue;
    }
    // Codes above 0xFFFF take two units, ten bits in each: 0x1F600 less 0x10000 is 0xF600, which
    // gives D83D and DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += char16_t(0xD800 + (code >> 10));
      out += char16_t(0xDC00 + (code & 0x3FF));
    } else {
      out += char16_t(code);
    }
    i += length;
  }
  return out;
}

std::u16string ME_PlainText(const std::u16string& text) { return PlainWithCaret(text, nullptr); }

ME_Document::ME_Document(ME_DocumentOwner* editor, TbHandle context, bool readOnly)
    : fEditor(editor), fContext(context), fReadOnly(readOnly) {
  // There is at least one record even for an empty text; the line methods clamp to LineCount() - 1
  // and start searches at the second record, which would fail on an empty list.
  fLines.push_back(ME_Line{});
  SetLockVariable();
  // Made last because it is given a reference to this document. It is also the last member
  // declared, so it is destroyed before the break marks and the other members.
  fBreakManager = std::make_unique<ME_BreakManager>(*this);
}

ME_Document::~ME_Document() {
  fUndo.Clear();
  ReleaseLock();
}

VPrintSession& ME_Document::PrintSession() {
  if (!fPrintSession) fPrintSession = std::make_unique<VPrintSession>();
  return *fPrintSession;
}

void ME_Document::ReleaseLock() {
  // The lock is given back only when this document holds it. The flag falls in any case, so a
  // second call, such as the destructor's after Load has released it, does nothing.
  if (fLocked && !fReadOnly && fMethodNumber != 0) ReleasePseudoResourceLock(kMethodCodeType, fMethodNumber);
  fLocked = false;
}

void ME_Document::SetLockVariable() const { if (fEditor) fEditor->SetLockShown(!fLocked); }

void ME_Document::SetErrorText(const std::string& text) {
  if (text == fErrorText) return;
  fErrorText = text;
  if (fEditor) fEditor->SetErrorText(text);
}

// ---- loading and saving ----

// The code fetched with the lock: a mirror of the server's structure asks the server (request 42) and
// answers busy while another client holds it; the code is read in any case, for viewing.
bool ME_Document::ReadCodeLocked(TbHandle* code, int16_t* lineCount, bool* busy) {
  // The result tells whether the code could be read, not whether there is any: a method without
  // code answers true with a null handle and a count of 0. On success the caller owns the handle
  // that comes back.
  int32_t header[2] = {0, 0};
  *code = nullptr;
  *lineCount = 0;
  *busy = false;
  if (fReadOnly) {
    *code = LoadMethodCode(fMethodNumber, lineCount, header);
    return *code || *lineCount == 0;
  }
  TbHandle resource = FetchPseudoResource(kMethodCodeType, fMethodNumber, busy, false);
  if (!resource) resource = GetPseudoResource(kMethodCodeType, fMethodNumber, false);
  if (!resource) return true;  // a new method: no code yet
  // ReadMethodCode gets the bare pointer, which holds good only while the block does not move, so
  // the handle is locked around the call.
  TbHLock(resource);
  const bool read = ReadMethodCode(*resource, TbGetHandleSize(resource), code, lineCount, header);
  TbHUnlock(resource);
  return read;
}

void ME_Document::LoadLines(TbHandle code, int16_t lineCount) {
  fText.clear();
  fLines.clear();
  // The sign tells the form of the code and the magnitude the number of lines. The count is
  // widened before it is negated, since -32768 has no positive counterpart in 16 bits.
  const int32_t count = lineCount < 0 ? -int32_t(lineCount) : lineCount;
  int16_t level = 0;
  for (int32_t i = 0; i < count; ++i) {
    TbHandle line = nullptr;
    // The code is an array of handles, one per line. This loop disposes of each line's handle once
    // its text is written; the array itself stays with the caller.
    std::memcpy(&line, *code + int64_t(i) * int64_t(sizeof(TbHandle)), sizeof line);
    if (i > 0) fText += kLineEnd;
    CTokens2Text writer(line, fContext);
    VSharedUniString styled;
    writer.GetText(styled);
    std::u16string text = Own(styled);
    // A line end inside one line's text would add a line to the text that has no record, and the
    // records after it would no longer match, so it is taken out.
    text.erase(std::remove(text.begin(), text.end(), kLineEnd), text.end());
    ME_Line record;
    record.start = int32_t(fText.size());
    record.kind = writer.FirstKind();
    record.opensBlock = ME_KindOpensBlock(record.kind);
    // The change asked with 1 acts on the line itself, the one asked with 0 on the lines after it.
    // A kind answering -1 and then +1 at level 1 would stand at level 0 and put the next line back
    // at 1. The level stops at 0 when more blocks close than open. Reindent follows the same rule.
    level = int16_t(std::max(0, level + KindIndentChange(record.kind, 1)));
    record.indent = level;
    level = int16_t(std::max(0, level + KindIndentChange(record.kind, 0)));
    fLines.push_back(record);
    fText += text;
    TbDisposeHandle(line);
  }
  if (fLines.empty()) fLines.push_back(ME_Line{});
}

// The text, records, selection and undo lists are replaced only after the code has been read and
// accepted; both failing returns leave them as they were, with fLoadFailed set.
bool ME_Document::Load(int16_t methodNumber) {
  fMethodNumber = methodNumber;
  fLoadFailed = false;
  GetMethodBreakpoints(methodNumber, &fBreakMarks);
  LoadMethodNameList();
  const int16_t position = FindMethodPosition(methodNumber);
  fHasProjectName = position > 0;
  if (fHasProjectName) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    fName.assign(reinterpret_cast<const char*>(entry.name + 1), entry.name[0]);
  }
  // On a reload the document may already hold the lock; a busy answer then neither takes it away
  // nor brings up the alert.
  const bool wasLocked = fLocked;
  TbHandle code = nullptr;
  int16_t lineCount = 0;
  bool busy = false;
  const bool read = ReadCodeLocked(&code, &lineCount, &busy);
  if (!fReadOnly) {
    fLocked = !busy || wasLocked;
    if (busy && !wasLocked) {
      ReleasePseudoResourceLock(kCodeListType, 0);
      Alert(MethodEditorText(kTextAlreadyEdited));
    }
  }
  SetLockVariable();
  if (!read) {
    // What the loader could not read was cut short or damaged.
    ShowErrorMessageForObject(kMethodLoadFailedMessage, kStreamEndOfData, methodNumber);
    fLoadFailed = true;
    return false;
  }
  if (code && lineCount > 0) {
    // A positive count is the flowchart form: boxes, not lines. Shown as lines and saved they would
    // become a listing, and the flowchart would be lost; the method stays as it is.
    for (int16_t i = 0; i < lineCount; ++i) {
      TbHandle box = nullptr;
      std::memcpy(&box, *code + int64_t(i) * int64_t(sizeof(TbHandle)), sizeof box);
      // The boxes are blocks of their own, so they go before the array that holds their handles.
      if (box) TbDisposeHandle(box);
    }
    TbDisposeHandle(code);
    // The lock goes back only if this call took it; one held before the call stays.
    if (!wasLocked) ReleaseLock();
    if (!fReadOnly) Alert(MethodEditorText(kTextFlowchartMethod));
    fLoadFailed = true;
    return false;
  }
  if (code) {
    LoadLines(code, lineCount);
    TbDisposeHandle(code);
  } else {
    fText.clear();
    fLines.assign(1, ME_Line{});
  }
  // Kept so that Save can compare it with what is stored then and notice another writer's change.
  fLoadedImage = StoredImage();
  fChangeReported = false;
  // The selection, the undo records and the typing run refer to places in the old text and would
  // point at wrong ones in the new.
  SetSelection(0, 0);
  fUndo.Clear();
  EndTypingRun();
  fWidestLine = -1;
  Relayout(true, true);
  return true;
}

// The stored code as the structure (or the client's mirror of the server's) holds it now.
std::vector<char> ME_Document::StoredImage() const {
  // Method number 0 has no stored code and gives an empty image. The result is a copy, so it stays
  // comparable after the resource changes.
  TbHandle resource = fMethodNumber != 0 ? GetPseudoResource(kMethodCodeType, fMethodNumber, false) : nullptr;
  if (!resource || !*resource) return {};
  return std::vector<char>(*resource, *resource + TbGetHandleSize(resource));
}

// Load decides the lock anew, so the panel is refreshed only when the lock state came out
// different. Edits not saved are lost.
void ME_Document::Revert() {
  const bool wasLocked = fLocked;
  Load(fMethodNumber);
  fDirty = false;
  if (wasLocked != fLocked && fEditor) fEditor->RefreshPanel();
  UpdateMenus();
}

// The method is loaded again rather than just locked, because whoever held the lock may have
// stored a different text in the meantime.
void ME_Document::Relock() {
  if (fLocked || fReadOnly) return;
  Revert();
}

// Empties the text in memory only: the stored code, the lock and the dirty flag stay as they are,
// and no layout is done.
void ME_Document::Clear() {
  fText.clear();
  fLines.assign(1, ME_Line{});
  SetSelection(0, 0);
  fUndo.Clear();
  EndTypingRun();
}

// The window rectangle is stored even when there is no code to save or a line is refused; only the
// return for a change on the server comes before it. Without an editor the rectangle stays all
// zero and SaveWindowRect ignores it.
int16_t ME_Document::Save() {
  int16_t rect[4] = {0, 0, 0, 0};
  if (fEditor) fEditor->GetWindowRect(rect);
  int16_t outcome = kSaveNothingToDo;
  if (fDirty && fLocked && !fReadOnly) {
    if (StoredImage() != fLoadedImage && !fChangeReported) {
      // Another writer changed the stored method since it was read: said once, the next save overwrites.
      fChangeReported = true;
      SetErrorText(MethodEditorText(kTextChangedOnServer));
      Alert(MethodEditorText(kTextChangedOnServer));
      return kSaveChangedOnServer;
    }
    const int32_t n = std::min<int32_t>(LineCount(), kMaxMethodLines);
    std::vector<TbHandle> blocks;
    blocks.reserve(size_t(n));
    fUnreadable = ME_UnreadableLine{};
    // All lines are tokenised before anything is written, so one unreadable line leaves the stored
    // method untouched. The loop stops at the first such line, which is then selected for the
    // user.
    for (int32_t i = 0; i < n && fUnreadable.line == 0; ++i) {
      CParser parser;
      const std::u16string plain = ME_PlainText(GetLineText(i, false));
      int16_t error = parser.Parse(fContext, Shared(plain), true, nullptr);
      if (plain.find(kNotText) != std::u16string::npos) error = kLineNotText;
      if (error != 0) {
        fUnreadable = ME_UnreadableLine{i + 1, error};
        break;
      }
      FinishLineStream(parser.Stream());
      // TakeStream hands the block over to this list, which frees it below whether the write
      // succeeded or not.
      blocks.push_back(parser.TakeStream());
    }
    bool written = false;
    if (fUnreadable.line == 0) {
      int16_t number = fMethodNumber;
      // The count is negative to mark the listing form, the one Load accepts: three lines are
      // stored as -3. The limit of 32000 keeps it within 16 bits. The number goes in as a copy,
      // taken back into the document only after a successful write.
      written = SaveMethodCode(&number, blocks.data(), int16_t(-n), rect);
      if (written) fMethodNumber = number;
    }
    for (TbHandle block : blocks) TbDisposeHandle(block);
    if (fUnreadable.line != 0) {
      SetErrorText(UnreadableLineText(fUnreadable.line, fUnreadable.error));
      SelectLine(fUnreadable.line);
      outcome = kSaveUnreadableLine;
    } else if (!written) {
      // With no memory error to report, -1 stands in, so that a failed write can't come back as 0,
      // which is kSaveDone.
      outcome = LastMemError != 0 ? LastMemError : int16_t(-1);
    } else {
      fDirty = false;
      // Read again after the write, so that the document's own save is not taken for another
      // writer's change next time.
      fLoadedImage = StoredImage();
      fChangeReported = false;
      SetErrorText(std::string());
      Installed<MethodEditorShellServices>().methodSaved(fMethodNumber);
      outcome = kSaveDone;
    }
    UpdateMenus();
  }
  SaveWindowRect(rect);
  return outcome;
}

bool ME_Document::LoadWindowRect(int16_t rect[4]) const {
  TbHandle data = GetPseudoResource(WindowRectType(), fMethodNumber, false);
  if (!data || TbGetHandleSize(data) < 8) return false;
  std::memcpy(rect, *data, 8);
  // The top left corner stays and the far edges move out: left 100 and right 300 give a width of
  // 200, so right becomes 480.
  if (rect[3] - rect[1] < kMinWindowWidth) rect[3] = int16_t(rect[1] + kMinWindowWidth);
  if (rect[2] - rect[0] < kMinWindowHeight) rect[2] = int16_t(rect[0] + kMinWindowHeight);
  return true;
}

void ME_Document::SaveWindowRect(const int16_t rect[4]) const {
  // An all-zero rectangle means that no window supplied one, and storing it would overwrite the
  // user's last position.
  if (fMethodNumber == 0 || (rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0)) return;
  uint8_t bytes[kRectBytes] = {};
  std::memcpy(bytes, rect, 8);
  const TbTypeCode type = WindowRectType();
  if (TbHandle data = Get1PseudoResource(type, fMethodNumber)) {
    // An unchanged rectangle is left alone, so a window that did not move causes no write.
    if (TbGetHandleSize(data) >= 8 && std::memcmp(*data, bytes, 8) == 0) return;
    TbSetHandleSize(data, kRectBytes);
    // The size is read back to learn whether the resize worked; copying into a block that stayed
    // smaller would write past its end.
    if (TbGetHandleSize(data) != kRectBytes) return;
    std::memcpy(*data, bytes, kRectBytes);
    ChangedPseudoResource(data);
    return;
  }
  TbHandle fresh = NewMemHandle(kRectBytes);
  if (!fresh) return;
  std::memcpy(*fresh, bytes, kRectBytes);
  // Once added, the handle belongs to the resource store; it is disposed of here only when adding
  // it failed.
  if (!AddPseudoResource(fresh, type, fMethodNumber)) TbDisposeHandle(fresh);
}

std::string ME_Document::ExportText() const {
  std::string out;
  for (int32_t i = 0; i < LineCount(); ++i) {
    if (i > 0) out += "\r\n";
    out += TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(ME_PlainText(ParseLine(GetLineText(i, false), true, nullptr, true).text)));
  }
  return out;
}

void ME_Document::Run(bool debug, bool newProcess) {
  // The outcome need not be looked at: a save that wrote the method clears fDirty and a refused
  // one leaves it set. Edits in a document without the lock stay dirty too, so they also stop the
  // run.
  Save();
  // A method that cannot be stored does not run in its old form in the user's place.
  if (fDirty) return;
  // The message carries the position in the project method list, so a method that is not in the
  // list, such as a form's, does not run from here.
  const int16_t position = FindMethodPosition(fMethodNumber);
  if (position <= 0) return;
  const uint32_t message = newProcess ? (debug ? TbFourCC("EXDN") : TbFourCC("EXEN"))
                                      : (debug ? TbFourCC("EXEM") : TbFourCC("EXND"));
  Installed<MethodEditorShellServices>().postRunMessage(message, position);
}

// ---- parsing ----

ME_Document::ParsedLine ME_Document::ParseLine(const std::u16string& source, bool continuation, int32_t* caret,
                                               bool normalise) const {
  // The caret is moved twice: from the styled source into the plain text that the parser reads,
  // then from there into the text that comes out. The caller's value is changed only at the second
  // step, in either branch below.
  int32_t plainCaret = caret ? *caret : 0;
  const std::u16string plain = PlainWithCaret(source, caret ? &plainCaret : nullptr);
  CParser parser;
  ParsedLine parsed;
  parsed.error = parser.Parse(fContext, Shared(plain), continuation, nullptr);
  // Bytes that were not text where the line came from: the tokens could only hold a guess for them.
  if (plain.find(kNotText) != std::u16string::npos) parsed.error = kLineNotText;
  parsed.kind = parser.TokenCount() ? parser.FirstTokenKind() : uint8_t(kTokenEndOfLine);
  parsed.opensBlock = parser.FirstTokenOpensBlock();
  VSharedUniString check;
  bool hasSyntax = false;
  // A check message alone does not stop the line from taking its normal form or from being saved;
  // only parsed.error does that.
  if (CheckLine(parser, check, 0, &hasSyntax, false)) parsed.check = PlainMacText(check);
  // The line the caret is on while one of its texts still waits for its closing quote: its normal
  // form would close the text there, before what the user goes on typing into it.
  if (caret && parser.TextLeftOpen()) normalise = false;
  VSharedUniString text;
  if (parsed.error != 0 || !normalise) {
    // The line as typed, in its styled form: nothing of it is lost, and the save refuses it.
    int32_t mapped = plainCaret;
    parser.GetResultText(text, caret ? &mapped : nullptr, false);
    parsed.text = Own(text);
    if (caret) *caret = mapped;
    // The line check's message is more specific and is kept when there is one; the parser's reason
    // fills in when it is empty.
    if (parsed.check.empty() && parsed.error != 0) parsed.check = UnreadableReason(parsed.error);
    return parsed;
  }
  parser.GetResultText(text, nullptr, true);
  parsed.text = Own(text);
  if (caret) *caret = MapCaret(plain, plainCaret, parsed.text);
  return parsed;
}

uint8_t ME_Document::ParseKind(const std::u16string& source) const {
  CParser parser;
  parser.Parse(fContext, Shared(ME_PlainText(source)), false, nullptr);
  return parser.TokenCount() ? parser.FirstTokenKind() : uint8_t(kTokenEndOfLine);
}

// ---- text operations ----

void ME_Document::ShiftStarts(int32_t fromLine, int32_t delta) {
  if (delta == 0) return;
  for (size_t i = size_t(std::max(fromLine, 0)); i < fLines.size(); ++i) fLines[i].start += delta;
}

// The line that holds the offset is parsed again whole, together with the inserted text. The
// result is the change in the document's length, which can differ from inserted.size() because the
// old part of the line may be respelled too; a caller placing something after the insertion uses
// the caret instead.
int32_t ME_Document::InsertText(int32_t offset, const std::u16string& inserted, int32_t* caret) {
  fDirty = true;
  offset = std::clamp<int32_t>(offset, 0, int32_t(fText.size()));
  const int32_t line = LineOfOffset(offset, false);
  int32_t s = 0, e = 0;
  GetLineRange(line, &s, &e);
  const bool wasLast = line == LineCount() - 1;
  std::u16string work = fText.substr(size_t(s), size_t(offset - s)) + inserted + fText.substr(size_t(offset), size_t(e - offset));
  // The offset can equal the line's end only at the end of the text. Typing a line end after "abc"
  // there gives "abc" and two line ends, hence the pieces "abc" and an empty one; with one line
  // end the new empty last line would get no record.
  if (!inserted.empty() && inserted.back() == kLineEnd && offset == e) work += kLineEnd;
  const int32_t workCaret = offset - s + int32_t(inserted.size());

  // Pieces ended by line ends; a rest without one is a piece too.
  std::vector<std::u16string> pieces;
  size_t from = 0;
  for (size_t i = 0; i < work.size(); ++i)
    if (work[i] == kLineEnd) {
      pieces.push_back(work.substr(from, i - from));
      from = i + 1;
    }
  if (from < work.size() || work.empty() || work.back() != kLineEnd) pieces.push_back(work.substr(from));

  // Parsed first: the records change only once every piece is known.
  std::vector<ParsedLine> parsed(pieces.size());
  std::string firstError;
  int32_t pieceStart = 0, caretPiece = -1, caretInPiece = 0;
  for (size_t p = 0; p < pieces.size(); ++p) {
    const bool more = p + 1 < pieces.size();
    const int32_t pieceEnd = pieceStart + int32_t(pieces[p].size());
    const bool holdsCaret = caretPiece < 0 && workCaret >= pieceStart && workCaret <= pieceEnd;
    int32_t mapped = workCaret - pieceStart;
    // The line being typed keeps its text as typed; it takes its normal form when it is left.
    parsed[p] = ParseLine(pieces[p], more, holdsCaret ? &mapped : nullptr, !(holdsCaret && fInTypingRun));
    if (holdsCaret) caretPiece = int32_t(p), caretInPiece = mapped;
    if (!parsed[p].check.empty() && firstError.empty()) firstError = parsed[p].check;
    pieceStart = pieceEnd + 1;
  }
  const std::string error = parsed.back().check.empty() ? firstError : parsed.back().check;
  // A closed block whose opening line stops opening one is opened first, while the old record
  // still marks it; otherwise its hidden lines would have no line left to show them by.
  if (fLines[size_t(line)].opensBlock && !parsed[0].opensBlock && !fLines[size_t(line)].expanded)
    ToggleBlockFlags(line, true);

  std::u16string joined;
  std::vector<ME_Line> added;
  int32_t caretOut = -1;
  for (size_t p = 0; p < pieces.size(); ++p) {
    if (int32_t(p) == caretPiece) caretOut = s + int32_t(joined.size()) + caretInPiece;
    ME_Line record;
    record.start = s + int32_t(joined.size());
    record.kind = parsed[p].kind;
    record.opensBlock = parsed[p].opensBlock;
    joined += parsed[p].text;
    // The last piece gets no line end when it becomes the last line of the document, since the
    // text has none after its last line.
    if (p + 1 < pieces.size() || !wasLast) joined += kLineEnd;
    if (p == 0) {
      ME_Line& first = fLines[size_t(line)];
      first.kind = record.kind;
      first.width = -1;
      first.opensBlock = record.opensBlock;
    } else {
      const ME_Line& previous = added.empty() ? fLines[size_t(line)] : added.back();
      // A new line shows or hides as its place demands: under a line that opens a block it follows
      // that block's state, elsewhere the line before it. The first record has already been
      // updated, so splitting an opening line works too.
      record.visible = previous.opensBlock ? previous.expanded : previous.visible;
      added.push_back(record);
    }
  }
  // The history holds offsets into the text, which an edit makes stale.
  fSelectionHistory.clear();
  fText.replace(size_t(s), size_t(e - s), joined);
  const int32_t delta = int32_t(joined.size()) - (e - s);
  // The old records are shifted before the new ones go in, because the new ones already hold their
  // final starts. A line of 4 units replaced by 9 moves the later records by 5.
  ShiftStarts(line + 1, delta);
  fLines.insert(fLines.begin() + line + 1, added.begin(), added.end());
  if (caret) *caret = caretOut < 0 ? s + int32_t(joined.size()) : caretOut;
  Relayout(true, false);
  UpdateMenus();
  SetErrorText(error);
  return delta;
}

void ME_Document::DeleteRange(int32_t offset, int32_t count) {
  const int32_t length = int32_t(fText.size());
  if (offset < 0 || offset >= length || count <= 0) return;
  count = std::min(count, length - offset);
  fSelectionHistory.clear();
  fText.erase(size_t(offset), size_t(count));
  fDirty = true;
  // A record goes when its start lies after the offset and no further than the end of the
  // deletion, for then the line end before it is deleted. In "ab", "cd", "ef" with starts 0, 3 and
  // 6, deleting 3 units at 1 leaves "ad", "ef": the record at 3 goes and the one at 6 moves to 3.
  // The search begins at the second record, so the first survives.
  auto first = std::upper_bound(fLines.begin() + 1, fLines.end(), offset,
                                [](int32_t value, const ME_Line& l) { return value < l.start; });
  auto last = first;
  while (last != fLines.end() && last->start <= offset + count) ++last;
  const int32_t removedAt = int32_t(first - fLines.begin());
  fLines.erase(first, last);
  for (size_t i = size_t(removedAt); i < fLines.size(); ++i) {
    fLines[i].start -= count;
    fLines[i].width = -1;
  }
  // The line that took in the rest of the deletion must be measured again. Its kind stays as it
  // was: nothing is parsed or laid out here.
  if (removedAt > 0) fLines[size_t(removedAt - 1)].width = -1;
}

void ME_Document::ReplaceLines(int32_t first, int32_t count, const std::u16string& replacement) {
  first = std::clamp<int32_t>(first, 0, LineCount() - 1);
  // With the other records of the range gone, the first one reaches to the next line that stays,
  // so GetLineRange below answers the whole range to replace. The order of these two steps
  // matters.
  if (count > 1) fLines.erase(fLines.begin() + first + 1, fLines.begin() + std::min(first + count, LineCount()));
  int32_t s = 0, e = 0;
  GetLineRange(first, &s, &e);
  // A range that ended with a line end is followed by a line that keeps its record: the replacement's
  // closing line end leads to it.
  const bool rangeHadLineEnd = e > s && fText[size_t(e - 1)] == kLineEnd;
  fSelectionHistory.clear();
  fText.replace(size_t(s), size_t(e - s), replacement);
  std::vector<ME_Line> added;
  for (size_t i = 0; i < replacement.size(); ++i) {
    // A run's style unit may be 13, the same value as a line end, so runs are stepped over whole.
    if (ME_IsRunStart(replacement, i)) {
      i += kRunLength - 1;
      continue;
    }
    // Replacing "ab" and its line end by "x", line end, "y", line end adds one record, at s + 2;
    // the second line end leads to the record already there, and another for it would be a line
    // too many.
    if (replacement[i] != kLineEnd || (i + 1 == replacement.size() && rangeHadLineEnd)) continue;
    ME_Line record;
    record.start = s + int32_t(i) + 1;
    added.push_back(record);
  }
  fLines[size_t(first)].width = -1;
  ShiftStarts(first + 1, int32_t(replacement.size()) - (e - s));
  fLines.insert(fLines.begin() + first + 1, added.begin(), added.end());
  // The new lines' kinds; their text is kept as given and Reindent follows.
  for (int32_t i = first; i <= first + int32_t(added.size()) && i < LineCount(); ++i) {
    ME_Line& record = fLines[size_t(i)];
    record.kind = ParseKind(GetLineText(i, false));
    record.width = -1;
  }
  fDirty = true;
}

std::u16string ME_Document::GetLineText(int32_t line, bool withLineEnd) const {
  int32_t s = 0, e = 0;
  GetLineRange(line, &s, &e);
  if (!withLineEnd && e > s && fText[size_t(e - 1)] == kLineEnd) --e;
  return fText.substr(size_t(s), size_t(e - s));
}

// The range includes the line's own line end. A line number out of range gives an empty range at
// the end of the text, not an error.
void ME_Document::GetLineRange(int32_t line, int32_t* start, int32_t* end) const {
  const int32_t length = int32_t(fText.size());
  if (line < 0 || line >= LineCount()) {
    *start = *end = length;
    return;
  }
  *start = fLines[size_t(line)].start;
  *end = line + 1 < LineCount() ? fLines[size_t(line + 1)].start : length;
}

// The hidden lines that follow count as part of the line, so a closed block is covered up to the
// next visible line.
void ME_Document::GetBlockRange(int32_t line, int32_t* start, int32_t* end) const {
  GetLineRange(line, start, end);
  int32_t next = line + 1;
  while (next < LineCount() && !fLines[size_t(next)].visible) ++next;
  *end = next < LineCount() ? fLines[size_t(next)].start : int32_t(fText.size());
}

int32_t ME_Document::LineOfOffset(int32_t offset, bool atStart) const {
  auto it = std::upper_bound(fLines.begin(), fLines.end(), offset, [](int32_t value, const ME_Line& l) { return value < l.start; });
  int32_t line = int32_t(it - fLines.begin()) - 1;
  if (line < 0) line = 0;
  if (atStart && line > 0 && fLines[size_t(line)].start == offset) --line;
  return line;
}

int32_t ME_Document::CountVisibleLines() const {
  int32_t n = 0;
  for (const ME_Line& l : fLines) n += l.visible ? 1 : 0;
  return n;
}

int32_t ME_Document::SnapOffset(int32_t offset) const {
  const int32_t length = int32_t(fText.size());
  if (offset >= length) return length;
  const int32_t line = LineOfOffset(offset, false);
  int32_t s = 0, e = 0;
  GetLineRange(line, &s, &e);
  const int32_t lineEnd = (e > s && fText[size_t(e - 1)] == kLineEnd) ? e - 1 : e;
  for (int32_t at = s; at < lineEnd;) {
    if (ME_IsRunStart(fText, size_t(at))) {
      at += kRunLength;
      continue;
    }
    if (at == offset) return offset;
    if (at > offset) return lineEnd;
    ++at;
  }
  return offset;
}

bool ME_Document::IsCommentLine(int32_t line) const {
  const std::u16string text = GetLineText(line, false);
  for (size_t i = 0; i < text.size();) {
    if (ME_IsRunStart(text, i)) {
      i += kRunLength;
      continue;
    }
    const char16_t c = text[i++];
    if (c == u' ' || c == 160) continue;
    return c == u'`';
  }
  // A line with nothing but spaces and runs counts as a comment line, so blank lines alone do not
  // make SelectionHasCodeLine answer true.
  return true;
}

bool ME_Document::SelectionHasCodeLine() const {
  const int32_t first = LineOfOffset(fSelection.start, false);
  int32_t end = fSelection.end;
  while (end >= kRunLength && fSelection.end > fSelection.start && ME_IsRunStart(fText, size_t(end - kRunLength))) end -= kRunLength;
  int32_t last = LineOfOffset(end, false);
  if (fSelection.end > fSelection.start && last > first && fLines[size_t(last)].start == end) --last;
  for (int32_t i = first; i <= last; ++i)
    if (!IsCommentLine(i)) return true;
  return false;
}

// Works from the records' kinds without parsing, so those must be current. It goes from top to
// bottom because each level depends on the lines before it.
bool ME_Document::Reindent() {
  bool changed = false;
  int32_t level = 0;
  for (size_t i = 0; i < fLines.size(); ++i) {
    ME_Line& l = fLines[i];
    level = std::max(0, level + KindIndentChange(l.kind, 1));
    if (l.indent != level) {
      l.indent = int16_t(std::min(level, int32_t(INT16_MAX)));
      l.width = -1;
      changed = true;
    }
    level = std::max(0, level + KindIndentChange(l.kind, 0));
    const uint8_t opens = ME_KindOpensBlock(l.kind) ? 1 : 0;
    if (l.opensBlock != opens) {
      if (!opens && !l.expanded) l.expanded = 1;
      l.opensBlock = opens;
      changed = true;
    }
    // A hidden line under a line that opens no block would stay hidden for good: shown again.
    if (!l.visible && i > 0 && fLines[i - 1].visible && !fLines[i - 1].opensBlock) {
      // The next line is tested against this one, so a whole stretch of hidden lines comes back in
      // the same pass.
      l.visible = 1;
      changed = true;
    }
  }
  ++fSelection.counter;
  return changed;
}

void ME_Document::ToggleBlock(int32_t line, bool recursive) {
  if (line < 0 || line >= LineCount()) return;
  ToggleBlockFlags(line, recursive);
  Relayout(true, true);
}

void ME_Document::ToggleBlockFlags(int32_t line, bool recursive) {
  ME_Line& block = fLines[size_t(line)];
  block.expanded = block.expanded ? 0 : 1;
  const uint8_t x = block.expanded;
  // One visibility byte per level; the table grows with the deepest level met.
  std::vector<uint8_t> shown(512, x);
  const int16_t base = block.indent;
  // The block's lines are those that follow with a deeper indent; the first line back at the
  // opening line's level ends it and stays visible.
  for (int32_t i = line + 1; i < LineCount() && fLines[size_t(i)].indent > base; ++i) {
    ME_Line& l = fLines[size_t(i)];
    const size_t k = size_t(l.indent);
    if (shown.size() < k + 3) shown.resize(k + 3, x);
    // Without recursive the inner blocks keep their own state, so a closed one is still closed
    // when the outer block opens again.
    if (recursive && l.opensBlock) l.expanded = x;
    if (l.opensBlock) {
      const uint8_t deeper = (shown[k] && l.expanded && x) ? 1 : 0;
      // Two levels are set because a block's lines may stand one or two levels deeper than its
      // opening line. When a block at level 0 opens over a closed one at level 1, that line shows
      // and those at levels 2 and 3 stay hidden.
      shown[k + 1] = shown[k + 2] = deeper;
    }
    l.visible = shown[k];
  }
  ++fSelection.counter;
}

void ME_Document::RevealLine(int32_t line) {
  if (line < 0 || line >= LineCount() || fLines[size_t(line)].visible) return;
  const int16_t indent = fLines[size_t(line)].indent;
  // The nearest line above that opens a block at a smaller indent encloses this one. It is opened,
  // and if this line is still hidden then, the opening line is revealed in the same way, outwards
  // level by level.
  for (int32_t i = line - 1; i >= 0; --i) {
    const ME_Line& l = fLines[size_t(i)];
    if (l.opensBlock && l.indent < indent) {
      if (!l.expanded) ToggleBlock(i, true);
      if (!fLines[size_t(line)].visible) RevealLine(i);
      break;
    }
  }
  // Marked before the neighbours are visited: a call for a visible line returns at once, so two
  // neighbours can't keep calling each other.
  fLines[size_t(line)].visible = 1;
  if (line + 1 < LineCount() && fLines[size_t(line + 1)].indent == indent && !fLines[size_t(line + 1)].visible) RevealLine(line + 1);
  if (line > 0 && !fLines[size_t(line - 1)].visible && fLines[size_t(line - 1)].indent <= indent) RevealLine(line - 1);
}

void ME_Document::ExpandAll() {
  for (ME_Line& l : fLines) l.expanded = l.visible = 1;
  ++fSelection.counter;
  Relayout(true, true);
}

void ME_Document::CollapseAll() {
  for (int32_t i = 0; i < LineCount(); ++i) {
    const ME_Line& l = fLines[size_t(i)];
    // Blocks already closed are passed over, since toggling would open them. Closing the outermost
    // ones recursively closes those inside.
    if (l.opensBlock && l.indent == 0 && l.expanded) ToggleBlock(i, true);
  }
  if (!fLines[size_t(LineOfOffset(fSelection.start, false))].visible || !fLines[size_t(LineOfOffset(fSelection.end, false))].visible)
    SetSelection(0, 0);
  Relayout(true, true);
}

bool ME_Document::SelectLine(int32_t lineFromOne) {
  if (lineFromOne < 1 || lineFromOne > LineCount()) return false;
  int32_t s = 0, e = 0;
  GetLineRange(lineFromOne - 1, &s, &e);
  // Done before the selection is set, so that the selected line is not inside a closed block when
  // the view scrolls to it.
  RevealLine(lineFromOne - 1);
  SetSelection(s, e);
  if (fActiveView) fActiveView->ShowSelection(0);
  return true;
}

std::u16string ME_Document::GetSelectedText() const {
  return fText.substr(size_t(fSelection.start), size_t(fSelection.end - fSelection.start));
}

void ME_Document::SetSelection(int32_t a, int32_t b) {
  const int32_t length = int32_t(fText.size());
  a = std::clamp(a, 0, length);
  b = std::clamp(b, 0, length);
  fSelection.start = fSelection.anchorStart = std::min(a, b);
  fSelection.end = fSelection.anchorEnd = std::max(a, b);
  ++fSelection.counter;
}

// The range first selected stays covered whichever way the selection grows: from 5 to 8, extending
// to 12 gives 5 to 12, to 2 gives 2 to 8, and to 6 leaves 5 to 8.
void ME_Document::ExtendSelection(int32_t to) {
  to = std::clamp<int32_t>(to, 0, int32_t(fText.size()));
  if (to > fSelection.anchorEnd) {
    fSelection.start = fSelection.anchorStart;
    fSelection.end = to;
  } else {
    fSelection.start = std::min(to, fSelection.anchorStart);
    fSelection.end = fSelection.anchorEnd;
  }
  ++fSelection.counter;
}

// ---- views ----

void ME_Document::AddView(ME_EditorView* view) {
  fViews.push_back(view);
  if (!fActiveView) fActiveView = view;
}

void ME_Document::RemoveView(ME_EditorView* view) {
  fViews.erase(std::remove(fViews.begin(), fViews.end(), view), fViews.end());
  // The active view must not point at a view that has gone, so the first one left takes over, or
  // none.
  if (fActiveView == view) fActiveView = fViews.empty() ? nullptr : fViews.front();
}

void ME_Document::UpdateMenus() {
  if (fEditor) fEditor->UpdateMenus();
}

void ME_Document::CheckLineCount() const {
  if (LineCount() > kMaxMethodLines) Alert(MethodEditorText(kTextLineLimit));
}
