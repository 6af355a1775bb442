// LayoutObjects: the objects a form is edited as, one class per kind rooted in LayoutObject: shapes
// (rectangle, rounded rectangle, oval, line, matrix), pictures, static texts and group boxes,
// groups, subforms and the data objects (fields, variable objects, list boxes). Objects are linked
// in lists (a page's chain, a group's members) through next and previous; whoever holds a list owns
// its objects, and a group owns its members. Each kind reads and writes its own chunk of the stored
// form (ObjectChunks.cpp) and knows its kind number, class code and runtime record kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

class LayoutEditor;
class ChunkFields;
struct ObjectLoadContext;
struct ObjectWriteContext;

// The class codes of the object chunks (also the record kinds of the older flat form).
enum : int16_t {
  kCodeField = 1,
  kCodeRect = 2,
  kCodeRoundRect = 3,
  kCodeOval = 4,
  kCodeText = 5,
  kCodeLine = 6,
  kCodeVariable = 9,
  kCodePicture = 10,
  kCodeSubForm = 11,
  kCodeGroup = 18,
  kCodeMatrix = 19,
  kCodeGroupBox = 20,
  kCodeListBox = 22,
};

// The kind numbers of GetKind.
enum : int16_t {
  kKindRect = 1,
  kKindRoundRect = 2,
  kKindOval = 3,
  kKindLine = 4,
  kKindPicture = 5,
  kKindLibraryPicture = 6,
  kKindText = 7,
  kKindGroupBox = 8,
  kKindMatrix = 9,
  kKindGroup = 10,
  kKindSubForm = 11,
  kKindField = 12,
  kKindListBox = 37,
};

constexpr int32_t kLongestLayoutName = 31;
constexpr int32_t kLayerCount = 10;
constexpr int16_t kNoStyleSheet = -1;
constexpr int32_t kAutomaticFore = -1, kAutomaticBack = -2;

struct DrawAttributes {
  uint8_t fillPattern[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  uint8_t linePattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int16_t lineWidth = 1, lineHeight = 1;
  int32_t foreColor = 0, backColor = 0xFFFFFF;
  bool fillShown = true, lineShown = true, hairline = false;
  bool operator==(const DrawAttributes&) const = default;
};

struct FontAttributes {
  int16_t font = 1, size = 9, justification = 0, style = 0, styleSheet = kNoStyleSheet, lineHeight = 0;
  bool operator==(const FontAttributes&) const = default;
};

class LayoutObject {
 public:
  explicit LayoutObject(LayoutEditor* editor = nullptr) : editor(editor) {}
  virtual ~LayoutObject();
  LayoutObject(const LayoutObject&) = delete;
  LayoutObject& operator=(const LayoutObject&) = delete;

  virtual int16_t GetKind() const = 0;
  virtual int16_t ClassCode() const = 0;
  virtual TbTypeCode ChunkType() const = 0;
  virtual int16_t GetRecordKind() const = 0;
  // Reads the object's chunk (its data in `f`); 0, or a negative error that ends the stream.
  virtual int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) = 0;
  // Writes the attribute chunks the object needs, its chunk and what stands behind it (a group's members).
  virtual int32_t WriteChunk(ObjectWriteContext& context) const = 0;
  virtual void UpgradeFromVersion(int16_t) {}
  // A copy of the object, unlinked, with copies of what it owns (a group's members).
  std::unique_ptr<LayoutObject> Clone() const;
  // A new object of another kind of its convertible kinds with what the two kinds share: the variable
  // kinds among themselves, the drawings, the static text and the group box, a field and a variable,
  // the two kinds of pictures. Null for a kind it cannot become.
  std::unique_ptr<LayoutObject> ConvertedToKind(int16_t kind) const;

  virtual bool IsGroup() const { return false; }
  virtual bool IsText() const { return false; }
  virtual bool IsEditable() const { return false; }
  virtual bool IsField() const { return false; }
  virtual bool IsVariable() const { return false; }
  virtual bool IsSubForm() const { return false; }
  virtual bool IsPicture() const { return false; }
  virtual bool IsMatrix() const { return false; }
  virtual bool IsListBox() const { return false; }
  virtual bool HasSubObjects() const { return false; }
  virtual bool IsFreelyResizable() const { return true; }

  // `bounds` grown by what the border draws outside it.
  virtual TbRect GetOuterBounds() const;
  // The size the object accepts for the one it is given: at least 1 by 1 (a line may be 0 in one
  // direction); with snap, texts and data objects keep whole lines of their font.
  virtual void ConstrainSize(int16_t* width, int16_t* height, bool snap) const;
  // The height the size rules give the object's bounds; the width stays.
  void FitToContent();
  // The kinds the object may be changed into, ended by -1; null for none.
  virtual const int16_t* GetConvertibleKinds() const;
  // The line height and baseline offset of the object's font in the current port (a style sheet's
  // font with the object's own face added); -1, -1 without text.
  virtual void GetTextMetrics(int16_t* lineHeight, int16_t* baseline) const;
  // Texts take the style sheet's font and size (their own face stays) and keep their number of lines
  // in its line height; others have no text to style.
  virtual void SetStyleSheet(int16_t) {}
  virtual void MoveBy(int16_t dh, int16_t dv);
  // The form scaled by a percentage: the bounds (truncated toward zero), the text size of an object
  // without a style sheet; a picture keeps its size unless pictures are scaled too.
  virtual void Scale(int16_t percent, bool pictures);
  virtual void SetBounds(const TbRect& r);
  bool ContainsPoint(TbPoint p) const;
  bool IntersectsRect(const TbRect& r) const;
  // The knob under the point: 1 to 8 clockwise from the top-left corner, 0 none.
  int16_t FindKnobAt(TbPoint p) const;
  // The eight knobs' rectangles in form coordinates, in FindKnobAt's numbering.
  static TbRect KnobRect(const TbRect& bounds, int16_t knob);
  void SetLayer(int16_t layer);
  void Select() { selected = true; }
  void Deselect() { selected = false; }
  void SetName(const std::string& s);
  // The group recomputes its bounds from its members; the groups around it too.
  void GroupBoundsChanged();
  // Made in the user-mode editor: the user may change it there, and every right a user can have
  // (the theme switches up to the last but one) is its own.
  void MarkUserCreated();
  // Whether the object carries that user right (a theme switch it holds).
  bool HasRight(int32_t right) const;

  LayoutObject* next = nullptr;
  LayoutObject* previous = nullptr;
  LayoutObject* group = nullptr;
  TbRect bounds{0, 0, 0, 0};
  int32_t foreColor = 0;
  int32_t backColor = 0xFFFFFF;
  int16_t lookNumber = 0;
  int16_t borderStyle = 0;
  uint8_t resizing = 0;
  std::string name;  // Mac Roman, at most 31 characters
  LayoutEditor* editor;
  uint8_t layer = 0;
  bool selected = false;
  uint8_t displayOption = 0;
  bool building = false;
  bool optionFlag = false;
  bool userEditable = false;
  std::vector<int32_t> themes;  // the property numbers a user may change in the user-mode editor
  LayoutObject* firstMember = nullptr;
  LayoutObject* lastMember = nullptr;
  // An object of an older flat form: its record (kind byte, pad byte and payload, a group's without its
  // members) as read, in the form's byte order, written back with the bounds it has now.
  std::vector<uint8_t> olderRecord;

 protected:
  virtual std::unique_ptr<LayoutObject> MakeEmpty() const = 0;
  virtual void CopyFieldsTo(LayoutObject& to) const;
  // The common tail: look (a long of which the low 16 bits count) and border style.
  bool LookAndBorder(ChunkFields& f);
  bool Look(ChunkFields& f);
  bool TailBytes(ChunkFields& f, bool withResizing);
};

// Deletes a list of objects that `first` begins.
void DeleteChain(LayoutObject* first);
// Appends an unlinked object to the list of `first` and `last`.
void AppendToChain(LayoutObject*& first, LayoutObject*& last, LayoutObject* object, LayoutObject* holder);
// Takes the object out of its list (it stays allocated).
void UnlinkFromChain(LayoutObject*& first, LayoutObject*& last, LayoutObject* object);
// The width of a text of one line in the font (its style sheet's when it has one) and its line height.
int16_t TextWidthInFont(const FontAttributes& font, const std::string& text, int16_t* lineHeight);
// The size an object's content needs (ObjectContentSize.cpp): texts their lines, group boxes their
// title, fields and variables their kind's least size; others their own size.
void GetContentSize(const LayoutObject& object, int16_t* width, int16_t* height);
// Removes a direct member from its holder's list and deletes it; anything else is left alone.
void DeleteMember(LayoutObject* holder, LayoutObject* object);

class DrawingObject : public LayoutObject {
 public:
  using LayoutObject::LayoutObject;
  DrawAttributes Attributes() const;
  void TakeAttributes(const DrawAttributes& a);
  void SetLineWidth(int16_t width, int16_t height);

  uint8_t fillPattern[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  uint8_t linePattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int16_t lineWidth = 1, lineHeight = 1;
  bool lineShown = true, fillShown = true, hairline = false;

 protected:
  void CopyFieldsTo(LayoutObject& to) const override;
  int32_t WriteDrawing(ObjectWriteContext& context) const;
};

class RectObject : public DrawingObject {
 public:
  using DrawingObject::DrawingObject;
  int16_t GetKind() const override { return kKindRect; }
  int16_t ClassCode() const override { return kCodeRect; }
  TbTypeCode ChunkType() const override { return TbFourCC("RECT"); }
  int16_t GetRecordKind() const override { return 2; }
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<RectObject>(editor); }
  bool ShapeFields(ChunkFields& f);
};

class RoundRectObject : public RectObject {
 public:
  using RectObject::RectObject;
  int16_t GetKind() const override { return kKindRoundRect; }
  int16_t ClassCode() const override { return kCodeRoundRect; }
  TbTypeCode ChunkType() const override { return TbFourCC("RRCT"); }
  int16_t GetRecordKind() const override { return 3; }

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<RoundRectObject>(editor); }
};

class OvalObject : public RectObject {
 public:
  using RectObject::RectObject;
  int16_t GetKind() const override { return kKindOval; }
  int16_t ClassCode() const override { return kCodeOval; }
  TbTypeCode ChunkType() const override { return TbFourCC("OVAL"); }
  int16_t GetRecordKind() const override { return 3; }

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<OvalObject>(editor); }
};

class LineObject : public RectObject {
 public:
  using RectObject::RectObject;
  int16_t GetKind() const override { return kKindLine; }
  int16_t ClassCode() const override { return kCodeLine; }
  TbTypeCode ChunkType() const override { return TbFourCC("LINE"); }
  int16_t GetRecordKind() const override { return 6; }
  bool IsFreelyResizable() const override { return false; }
  void ConstrainSize(int16_t* width, int16_t* height, bool snap) const override;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<LineObject>(editor); }
};

class MatrixObject : public DrawingObject {
 public:
  using DrawingObject::DrawingObject;
  int16_t GetKind() const override { return kKindMatrix; }
  int16_t ClassCode() const override { return kCodeMatrix; }
  TbTypeCode ChunkType() const override { return TbFourCC("GRID"); }
  int16_t GetRecordKind() const override { return 19; }
  bool IsMatrix() const override { return true; }
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;

  int16_t rows = 2, columns = 2;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<MatrixObject>(editor); }
  void CopyFieldsTo(LayoutObject& to) const override;
  bool Fields(ChunkFields& f);
};

class ImageObject : public LayoutObject {
 public:
  using LayoutObject::LayoutObject;
  int16_t GetKind() const override { return kKindPicture; }
  int16_t ClassCode() const override { return kCodePicture; }
  TbTypeCode ChunkType() const override { return TbFourCC("PICT"); }
  int16_t GetRecordKind() const override { return 10; }
  bool IsPicture() const override { return true; }
  void Scale(int16_t percent, bool pictures) override;
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;
  // What every picture has (the object's fields, the picture and its options) given to another.
  void CopyPictureFieldsTo(ImageObject& to) const { ImageObject::CopyFieldsTo(to); }

  std::vector<uint8_t> picture;  // the picture's data, in this program's order
  bool transparent = false;
  uint8_t pictureFormat = 0;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<ImageObject>(editor); }
  void CopyFieldsTo(LayoutObject& to) const override;
  bool TrailingFields(ChunkFields& f);
};

class LibraryImageObject : public ImageObject {
 public:
  using ImageObject::ImageObject;
  int16_t GetKind() const override { return kKindLibraryPicture; }
  TbTypeCode ChunkType() const override { return TbFourCC("SPIC"); }
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;

  std::string libraryName;
  int16_t libraryNumber = 0;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<LibraryImageObject>(editor); }
  void CopyFieldsTo(LayoutObject& to) const override;
  bool Fields(ChunkFields& f);
};

class TextObject : public LayoutObject {
 public:
  explicit TextObject(LayoutEditor* editor = nullptr);
  int16_t GetKind() const override { return kKindText; }
  int16_t ClassCode() const override { return kCodeText; }
  TbTypeCode ChunkType() const override { return TbFourCC("TEXT"); }
  int16_t GetRecordKind() const override { return 5; }
  bool IsText() const override { return true; }
  void Scale(int16_t percent, bool pictures) override;
  void ConstrainSize(int16_t* width, int16_t* height, bool snap) const override;
  void GetTextMetrics(int16_t* lineHeight, int16_t* baseline) const override;
  void SetStyleSheet(int16_t styleSheet) override;
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;

  uint8_t fillPattern[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  FontAttributes font;  // its lineHeight: the style sheet's when the 'FONT' before it was written
  std::string text;
  bool fillShown = false;
  uint8_t textOption = 0;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<TextObject>(editor); }
  void CopyFieldsTo(LayoutObject& to) const override;
  bool Fields(ChunkFields& f);
};

class GroupBoxObj : public TextObject {
 public:
  using TextObject::TextObject;
  int16_t GetKind() const override { return kKindGroupBox; }
  int16_t ClassCode() const override { return kCodeGroupBox; }
  TbTypeCode ChunkType() const override { return TbFourCC("GRPB"); }
  int16_t GetRecordKind() const override { return 20; }
  void ConstrainSize(int16_t* width, int16_t* height, bool snap) const override;

  int16_t titleOption = 0;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<GroupBoxObj>(editor); }
};

class GroupObject : public LayoutObject {
 public:
  using LayoutObject::LayoutObject;
  int16_t GetKind() const override { return kKindGroup; }
  int16_t ClassCode() const override { return kCodeGroup; }
  TbTypeCode ChunkType() const override { return TbFourCC("GRUP"); }
  int16_t GetRecordKind() const override { return 18; }
  bool IsGroup() const override { return true; }
  bool IsFreelyResizable() const override { return false; }
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;
  void MoveBy(int16_t dh, int16_t dv) override;
  void Scale(int16_t percent, bool pictures) override;
  // The union of the members' bounds.
  void ComputeBounds();

  bool readFromLibrary = false;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<GroupObject>(editor); }
  bool Fields(ChunkFields& f);
};

class SubFormObject : public LayoutObject {
 public:
  using LayoutObject::LayoutObject;
  int16_t GetKind() const override { return kKindSubForm; }
  int16_t ClassCode() const override { return kCodeSubForm; }
  TbTypeCode ChunkType() const override { return TbFourCC("MULT"); }
  int16_t GetRecordKind() const override { return 11; }
  bool IsSubForm() const override { return true; }
  TbRect GetOuterBounds() const override;
  void ConstrainSize(int16_t* width, int16_t* height, bool snap) const override;
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;
  // Sets the new subform's defaults.
  void InitNew();

  uint16_t subFormFlags = 0;
  int16_t tableNumber = 0;
  std::string detailFormName, listFormName;
  uint8_t sizeOption = 0;
  uint8_t actionCode = 0;
  uint8_t entryActionCode = 0;
  int32_t displayChoice = 0;
  // The picture of the form it shows that the editor draws, made on demand, and what it was made of.
  std::vector<uint8_t> previewPicture;
  std::string previewKey;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<SubFormObject>(editor); }
  void CopyFieldsTo(LayoutObject& to) const override;
};

// The data objects' ten flag bytes, in their stored order.
enum : int {
  kObjectFlag272,
  kObjectFlagEnterable,
  kObjectFlag248,
  kObjectFlagDraggable,
  kObjectFlagDroppable,
  kObjectFlagVerticalBar,
  kObjectFlagNot260,
  kObjectFlagHorizontalBar,
  kObjectFlag515,
  kObjectFlag516,
  kObjectFlagCount
};

class EditableObject : public LayoutObject {
 public:
  explicit EditableObject(LayoutEditor* editor = nullptr);
  bool IsEditable() const override { return true; }
  void Scale(int16_t percent, bool pictures) override;
  TbRect GetOuterBounds() const override;
  void ConstrainSize(int16_t* width, int16_t* height, bool snap) const override;
  void GetTextMetrics(int16_t* lineHeight, int16_t* baseline) const override;
  void SetStyleSheet(int16_t styleSheet) override;
  // Whether the object's height follows a style sheet's lines: fields and text or number variables.
  bool FollowsStyleLines() const;
  // What every data object has (the object's fields, font, flags, method, entry controls, events,
  // format) given to another.
  void CopyDataFieldsTo(EditableObject& to) const { EditableObject::CopyFieldsTo(to); }
  // The entry controls' lists and filter, read from and written into `entryControls`
  // (EntryControlsRecord.cpp); a setter makes the record when the object has none.
  bool GetEntryFilter(std::string* filter) const;
  void SetEntryFilter(const std::string& filter);
  int16_t GetChoiceList() const;  // -1 while no choice list is in use
  int16_t GetRequiredList() const;
  int16_t GetExcludedList() const;
  void SetChoiceList(int16_t number);
  void SetRequiredList(int16_t number);
  void SetExcludedList(int16_t number);
  // The option that lets the object be entered (1 without a record).
  bool GetEntryOption270() const;

  FontAttributes font;
  bool flags[kObjectFlagCount] = {};
  int16_t objectMethod = 0;
  int16_t extraWord = 0;
  int16_t helpTip = 0;
  int16_t helpTipParts[2] = {0, 0};
  std::vector<uint8_t> entryControls;  // the 'SATT' data, in this program's order; empty: none
  uint32_t events[2] = {0, 0};
  bool hasStoredEvents = false;
  std::string format;  // up to 255 characters
  int32_t keyboardLayout = 0;
  bool transparent = false;
  std::vector<uint8_t> methodData;  // a method carried behind the object in a group's stream

 protected:
  void CopyFieldsTo(LayoutObject& to) const override;
  // The attribute chunks before the object ('DRAW', 'FONT', 'SATT'), then opens its chunk.
  void WriteDataHead(ObjectWriteContext& context) const;
  bool HeadFields(ChunkFields& f);
  // What fields and variables share from their name to the keyboard layout.
  bool SharedTail(ChunkFields& f);
  bool WholeEvents(ChunkFields& f);
  void TakeAttributes(const ObjectLoadContext& context);
};

class FieldObject : public EditableObject {
 public:
  using EditableObject::EditableObject;
  int16_t GetKind() const override { return kKindField; }
  int16_t ClassCode() const override { return kCodeField; }
  TbTypeCode ChunkType() const override { return TbFourCC("FILD"); }
  int16_t GetRecordKind() const override { return 1; }
  bool IsField() const override { return true; }
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;
  void UpgradeFromVersion(int16_t version) override;

  int16_t fieldNumber = 0;
  int16_t tableNumber = 0;
  uint8_t fieldOption = 0;

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<FieldObject>(editor); }
  void CopyFieldsTo(LayoutObject& to) const override;
  bool Fields(ChunkFields& f);
};

class VarObject : public EditableObject {
 public:
  using EditableObject::EditableObject;
  int16_t GetKind() const override;
  int16_t ClassCode() const override { return kCodeVariable; }
  TbTypeCode ChunkType() const override { return TbFourCC("VAR "); }
  int16_t GetRecordKind() const override { return 9; }
  bool IsVariable() const override { return true; }
  void ConstrainSize(int16_t* width, int16_t* height, bool snap) const override;
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;
  void UpgradeFromVersion(int16_t version) override;
  // The object type of the kind; a new type drops the choice data, takes the data type of the kind and
  // the default events.
  void SetKind(int16_t kind);

  std::string variableName;
  uint32_t objectType = 0;
  int32_t optionValue = 0;
  bool interprocess = false;
  uint8_t optionByte1 = 0, optionByte2 = 0;
  bool flag511 = false, flag510 = false;
  uint8_t shortcutModifiers[2] = {0, 0};
  int16_t shortcutKey = 0;
  bool scrollBarHidden = false;
  uint8_t dataType = 0;
  std::vector<uint8_t> choiceData;  // a string list: 'STR#', a count and length-prefixed strings

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<VarObject>(editor); }
  void CopyFieldsTo(LayoutObject& to) const override;
  bool Fields(ChunkFields& f, bool* ended);
};

// A list box: its chunk and the grid chunks behind it are kept as they were read (in this
// program's order), with the bounds written back into them.
class VLayoutGrid : public EditableObject {
 public:
  using EditableObject::EditableObject;
  int16_t GetKind() const override { return kKindListBox; }
  // Its columns keep their widths: the box keeps its place.
  void Scale(int16_t, bool) override {}
  int16_t ClassCode() const override { return kCodeListBox; }
  TbTypeCode ChunkType() const override { return TbFourCC("GDTL"); }
  int16_t GetRecordKind() const override { return 22; }
  bool IsListBox() const override { return true; }
  int32_t ReadChunk(ObjectLoadContext& context, ChunkFields& f) override;
  int32_t WriteChunk(ObjectWriteContext& context) const override;

  std::vector<uint8_t> chunkData;
  std::vector<uint8_t> gridChunks;  // whole chunks: 'GRID' and the columns' runs

 protected:
  std::unique_ptr<LayoutObject> MakeEmpty() const override { return std::make_unique<VLayoutGrid>(editor); }
  void CopyFieldsTo(LayoutObject& to) const override;
};

// The variable object's kind for an object type (0 for the types with none).
int16_t KindOfObjectType(uint32_t objectType);
// The object type a variable of the kind has; 0 for a kind of none.
uint32_t ObjectTypeOfKind(int16_t kind);
// An empty object of the kind that a chunk identifier names, or null for one no reader knows.
std::unique_ptr<LayoutObject> NewObjectOfChunk(TbTypeCode chunk, LayoutEditor* editor);
