// VEngine: the toolbox's way to the engine. Every operation fills an EngineBlock and calls the
// call-back entry kept here; the toolbox never calls into the engine otherwise. It offers the
// engine's two blob compression methods to the compression stream, the scheduler's turns to long
// work such as listing a folder tree, the open structure's resource file and the conversions of
// pictures and the printer. The operations that need a later toolbox folder are defined there: the
// structure's resource file in toolbox/streams, the pictures and the printer in toolbox/graphics.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/DateRec.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VObject.h"

class VDesignResFile;
class VFile;
class VFolder;
class VFrame;
class VMenu;
class VKeyboardSettings;
class VKeyboardSettingsV2;
class VResourceFile;
class VDragDropProperties;
class VPoint;
class VString;
class VImageData;
class VMacResFile;
class VString;
class VValue;
struct LangValue;
struct TbPort;

// The one door through which the toolbox and plug-ins reach the engine: a selector and a
// parameter block, with the results and an error code in the same block.
using EngineCallBackProc = void (*)(int16_t selector, EngineBlock* block);

class VEngine : public VObject {
 public:
  // The entry every operation calls; the engine installs its own at start-up. Until then, and
  // after SetCallBack(nullptr), every selector answers error -1 (not available) and does nothing
  // else, as the toolbox does without an engine.
  static void SetCallBack(EngineCallBackProc entry);
  static EngineCallBackProc GetCallBack();

  // method kEngineCoderFast or kEngineCoderCompact. Answers the length of the compressed form in
  // the destination, which holds twice the length; 0 when the data cannot be made smaller or the
  // work memory cannot be had.
  static int32_t Compress(int32_t method, const void* source, int32_t length, void* destination);
  // Answers the bytes produced, at most expectedLength; 0 when the work memory cannot be had or
  // the data does not expand.
  static int32_t Expand(int32_t method, const void* source, int32_t sourceLength, void* destination,
                        int32_t expectedLength);
  // Gives the scheduler a turn count times (a turn when the process's slice is over); a count
  // below 1 yields once unconditionally.
  static void Idle(int32_t count);

  // The resource file of the open structure (not open when none is); the engine keeps it.
  static VDesignResFile* GetDesignResFile();

  // Defined with the streams' resource files: what the engine reports of its environment, read at
  // toolbox start-up and again once the structure is open: whether the application runs compiled
  // code, whether base folders are the program's, the open structure's name and the engine's
  // resource file (null when the engine reports none). An answer with an error leaves them all
  // cleared. The resource file is valid until the next reading.
  static void ReadEnvironment();
  static bool RunsCompiledCode();
  static bool UsesProgramFolder();
  static void GetStructureName(VString& name);
  static VMacResFile* GetEngineResFile();
  // The engine's shared resource file, opened on request (null when it gives none) and released;
  // the engine closes it at its last release.
  static VMacResFile* OpenAuxResFile();
  static void CloseAuxResFile();

  // A new metafile of the PICT, owned by the caller, or null (selector 254 with the type 'EMF ').
  static HENHMETAFILE PictToEmf(TbHandle picture);
  // A new Windows metafile of the PICT, owned by the caller, or null (selector 254 with 'WMF ').
  static HMETAFILE PictToWmf(TbHandle picture);
  // A new PICT handle owned by the caller: a PICT value's handle (a copy with keep, else the value
  // gives its own up), or a metafile drawn at its pixel size; null without a picture. Every answer
  // ends with six zero bytes counted in the picture's 16-bit size. Pictures are drawn through an
  // offscreen painter: the current port records no pictures here.
  static TbHandle PictFromImageData(VImageData& value, bool keepSource, bool throughPort);

  // The formula text for the table checked and normalised by the engine: null when it does not
  // pass; else the text takes the normalised spelling and the answer is its tokenised formula, a
  // new handle the caller owns.
  static TbHandle CheckAndParseFormula(VString& text, int16_t table);
  // The text in the Macintosh set in a new handle the caller owns (null when memory is short), and a
  // language value the engine made released by the engine.
  static TbHandle TextToHandle(const VString& text);
  static void ReleaseLangValue(LangValue& value);

  // Defined with the streams' engine objects: the formula between the text's first "{" and its
  // first "}" evaluated as a long (0 when it gives no value); -1 when a brace is missing. With
  // remove the braced part leaves the text.
  static int32_t EvaluateBracedFormula(VString& text, bool remove);

  // Defined with the view toolbox's windows: the look kind the engine has for forms and new
  // painters (-1 when no language process runs or without an engine), the kind of window about to
  // be made (2 a floating palette, 8 another kind the engine does not list, 0 afterwards), and a
  // window's enabled state.
  static int16_t GetFormLookKind();
  static void SetWindowCreationMode(int32_t mode);
  static void SetWindowEnabled(TbPort* port, bool enabled);

  // Defined with the view toolbox's help tips: the engine's tips manager shows the text as the tip
  // of a rectangle of a window (16-bit top, left, bottom, right), near the point when one is given
  // (window coordinates). Without an engine no tip shows.
  static void ShowTip(const VString& text, const int16_t rect[4], const VPoint* where);
  // Defined with the view toolbox's plug-in panels: the engine enables the edit items of the
  // application's menus from the bits (bit 1 for edit command 1 up to bit 64 for command 7) and
  // names the undo and redo items.
  static void SetEditMenuState(int32_t bits, const VString& undoText, const VString& redoText);
  // Defined with the plug-in panels too: whether the engine answers 2 for its run state (a flag of
  // the current process is clear), when the panel lets a disabled shortcut's key go back to it.
  static bool GetProcessMode();

  // Defined with the view toolbox's pointer values: the engine parses the text of a language
  // pointer into a new block of its 40-byte record and its type (null when the text is none; the
  // caller frees the block), and tells whether two variables given by scope and name are one.
  static TbHandle ParsePointerText(const unsigned char* text);

  // The language's variables. Kinds: 0 local, 1 process, 2 interprocess; 10 decides by the name (the
  // lozenge or "<>" make it interprocess and are removed, "$" makes it local and is removed, any
  // other name is a process variable). Locals are out of the bridge's reach: error -1, no call.
  static constexpr int16_t kDecideByName = 10;
  static int16_t ResolveVariableName(unsigned char* resolved, const unsigned char* name, int16_t kind);
  // The variable read into the caller's language value, whose contents the caller then owns.
  static bool GetVariable(LangValue& value, const unsigned char* name, int16_t kind);
  // The value stored in the variable; with release the variable's old contents are freed first.
  static bool SetVariable(const VValue& value, const unsigned char* name, int16_t kind, bool release);
  // The engine adds a reference to the process or interprocess variable to the current form of
  // the process; a local one answers false without a call.
  static bool RegisterVariableReference(const unsigned char* name, int16_t kind);
  // A new toolbox value of the variable, owned by the caller; null when it cannot be read.
  static VValue* GetVariableValue(const unsigned char* name, int16_t kind);

  // Conversions between toolbox values and language values. A value of a kind the language value
  // cannot take (64-bit integers, BLOBs, arrays) leaves it undefined; a picture takes a new handle
  // of its PICT and six zero bytes, a pointer a new block of its record and type (undefined when
  // the graphics or the view toolbox are absent). LangValueToValue answers a new value owned by
  // the caller (arrays with their elements 1 to N and their current element), or null for a tag
  // it does not convert; a picture drops the handle's six-byte tail and is an enhanced metafile
  // when asked; with consume the text, picture, BLOB and text- and picture-array handles pass to
  // the new value and are cleared in the language value.
  static void ValueToLangValue(const VValue& value, LangValue& out);
  static VValue* LangValueToValue(LangValue& value, bool consume, bool pictureAsMetafile);
  static int32_t LangTypeToValueKind(uint8_t tag);
  static uint8_t ValueKindToLangType(int32_t kind);

  // Writes the value into an existing language value, growing or replacing its handles. An
  // undefined target first takes the tag that matches the value (an array starts empty); then the
  // target's tag decides. A memory shortage stops where it happened.
  static void StoreValueInLangValue(const VValue& value, LangValue& target);
  // The text in the Macintosh set, at most 32,000 bytes, in the handle given (resized) or a new
  // one; length 0 when no handle could be had.
  static void TextToLangText(const VString& value, int16_t& length, TbHandle& handle);
  static void LangTextToValue(VString& value, int16_t length, TbHandle handle);
  static void DisposeLangText(int16_t& length, TbHandle& handle);

  // Language arrays given by reference, positions from 0 (element 0 included). A position past
  // the end or an array of another tag reads as 0 (the zero date, an empty text), and writing
  // there does nothing.
  static double GetArrayReal(const LangValue& array, int32_t i);
  static int32_t GetArrayLong(const LangValue& array, int32_t i);
  static int16_t GetArrayInteger(const LangValue& array, int32_t i);
  static void GetArrayDate(const LangValue& array, int32_t i, DateRec& date);
  static bool GetArrayBoolean(const LangValue& array, int32_t i);
  static void GetArrayText(const LangValue& array, int32_t i, VString& value);
  static void SetArrayReal(LangValue& array, int32_t i, double value);
  static void SetArrayLong(LangValue& array, int32_t i, int32_t value);
  static void SetArrayInteger(LangValue& array, int32_t i, int16_t value);
  static void SetArrayDate(LangValue& array, int32_t i, const DateRec& date);
  static void SetArrayBoolean(LangValue& array, int32_t i, bool value);
  static void SetArrayText(LangValue& array, int32_t i, const VString& value);
  // The count becomes count and the block holds count+1 elements; false (nothing changed) when
  // the block cannot be had or the tag is not 14 to 22.
  static bool ResizeArray(LangValue& array, int32_t count);
  static void DeleteArrayElements(LangValue& array, int32_t first, int32_t count);
  static void AppendArrayReal(LangValue& array, double value);
  static void AppendArrayLong(LangValue& array, int32_t value);
  static void AppendArrayInteger(LangValue& array, int16_t value);
  static void AppendArrayText(LangValue& array, const VString& value);
  // A new value of the element owned by the caller; null for other tags or positions.
  static VValue* GetArrayElementValue(const LangValue& array, int32_t i);
  static int32_t CountArrayElements(const LangValue& array);
  static int16_t GetCurrentElement(const LangValue& array);
  static void SetCurrentElement(LangValue& array, int16_t i);
  static bool IsNumericArray(const LangValue& value);
  static bool IsArray(const LangValue& value);
  static bool IsTextArray(const LangValue& value);
  // The tag of the rows of a two-dimensional array; -1 for another value.
  static int16_t GetRowArrayType(const LangValue& array);
  // The same on row r (from 1) of a two-dimensional array; a row outside 1 to the row count reads
  // as 0 and takes nothing, and the setters ignore positions 0 and below.
  static double GetRowReal(const LangValue& array, int32_t row, int32_t i);
  static int16_t GetRowInteger(const LangValue& array, int32_t row, int32_t i);
  static int32_t GetRowLong(const LangValue& array, int32_t row, int32_t i);
  static void GetRowDate(const LangValue& array, int32_t row, int32_t i, DateRec& date);
  static void GetRowText(const LangValue& array, int32_t row, int32_t i, VString& value);
  static void SetRowReal(LangValue& array, int32_t row, int32_t i, double value);
  static void SetRowLong(LangValue& array, int32_t row, int32_t i, int32_t value);
  static void SetRowInteger(LangValue& array, int32_t row, int32_t i, int16_t value);
  static void SetRowDate(LangValue& array, int32_t row, int32_t i, const DateRec& date);
  static void SetRowBoolean(LangValue& array, int32_t row, int32_t i, bool value);
  static void SetRowText(LangValue& array, int32_t row, int32_t i, const VString& value);
  static bool ResizeRow(LangValue& array, int32_t row, int32_t count);
  static int32_t CountRowElements(const LangValue& array, int32_t row);

  // The structure: tables and fields numbered as the user sees them (userNumbers) or as the
  // structure holds them. Names are cleared and types -1 on error.
  static int16_t CountTables(bool userNumbers);
  static int16_t CountFields(int16_t table, bool userNumbers);
  static void GetTableName(VString& name, int16_t table, bool userNumbers);
  static bool IsTableVisible(int16_t table, bool userNumbers);
  static void GetFieldName(VString& name, int16_t table, int16_t field, bool userNumbers);
  static int16_t GetFieldType(int16_t table, int16_t field, bool userNumbers);
  static bool IsFieldIndexed(int16_t table, int16_t field, bool userNumbers);
  static bool IsFieldVisible(int16_t table, int16_t field, bool userNumbers);
  // The table and field the field relates to and its attribute word; all 0 on error.
  static void GetFieldRelation(int16_t table, int16_t field, bool userNumbers, int16_t* relatedTable,
                               int16_t* relatedField, int32_t* attributes);
  // "[table]field" with the names of the structure as the user sees it; false (and the name
  // cleared) when either name cannot be had.
  static bool GetQualifiedFieldName(VString& name, int16_t table, int16_t field);
  // A combined table-and-field name (at most 80 characters); both 0 when not found.
  static void FindFieldByName(const VString& name, bool userNumbers, int16_t* table, int16_t* field);
  static int16_t FindTableByName(const VString& name, bool userNumbers);

  // Records and selections of the current process; positions from 1.
  static void ReloadRecord(int16_t table);
  static void SaveRecord(int16_t table);
  static void NextRecord(int16_t table, bool lock, bool readOnly);
  static void PreviousRecord(int16_t table, bool lock, bool readOnly);
  static int16_t GotoSelectedRecord(int16_t table, int32_t position, bool lock, bool readOnly);
  static int32_t RecordsInSelection(int16_t table);
  static void ReloadCurrentRecordWritable(int16_t table);
  static void ReloadCurrentRecordReadOnly(int16_t table);
  static int32_t GetSelectedRecordPosition(int16_t table);  // 0 on error
  static int32_t GetCurrentRecordNumber(int16_t table);
  static int16_t GetDefaultTable();
  // A field of the current record as a new toolbox value owned by the caller (null on error or for
  // a kind the values do not hold here); and a value stored into it, false when it cannot be.
  static VValue* GetFieldValue(int16_t table, int16_t field, bool userNumbers, bool consume);
  static bool SetFieldValue(const VValue& value, int16_t table, int16_t field, bool userNumbers);
  // The field-value area of a block as a new toolbox value, by the field type at 272.
  static VValue* FieldValueToValue(EngineBlock& block, bool consume);

  // Processes of the scheduler; 0 for the process means the current one.
  static int16_t CurrentProcess();
  static void PauseProcess(int16_t process);
  static void ResumeProcess(int16_t process);
  static void DelayProcess(int32_t ticks, int16_t process);
  static void BringProcessToFront(int16_t process);
  // The engine ends the current process (it is marked as ending) and yields; the process's body
  // returns after it.
  static void EndCurrentProcess();
  // A new process running the body on a fiber of its own, named (a local one with "$" in front);
  // its number, 0 when none could be made.
  static int16_t StartTaskProcess(void (*body)(), const VString& name, int32_t stackSize, bool local);
  // The stack the current process has left; false (and the user warned) when below the bytes asked.
  static bool CheckStackSpace(int32_t bytes, int32_t* left);
  static bool IsSameVariable(int16_t scope, const unsigned char* name, int16_t otherScope,
                             const unsigned char* otherName);

  // Two bits of a field's attribute word whose meaning the field descriptor gives; false on error.
  static bool GetFieldAttributeBit10(int16_t table, int16_t field, bool userNumbers);
  static bool GetFieldAttributeBit11(int16_t table, int16_t field, bool userNumbers);
  // Numbers turned between the structure's and the user's numbering, in place; unchanged while no
  // titles are set.
  static void ToUserFieldNumbers(int16_t& table, int16_t& field);
  static void ToRealFieldNumbers(int16_t& table, int16_t& field);
  static void ToRealTableNumber(int16_t& table);
  static void ToUserTableNumber(int16_t& table);

  // The sort and the query given no entries.
  static void SortWithoutCriteria(int16_t table);
  static void QueryWithoutCriteria(int16_t table);
  // The subrecords of a subtable field of the current record; a subfield of the n-th (from 1) as a
  // new value owned by the caller, null when there is none.
  static int32_t CountSubrecords(int16_t table, int16_t field);
  static VValue* GetSubrecordFieldValue(int16_t table, int16_t field, int16_t subfield, int32_t subrecord,
                                        bool userNumbers, bool consume);
  // The relation selectors: the selection related along the two numbers (true when done), and the
  // related table's selection of one field.
  static bool GotoRecord(int32_t record, int16_t table);
  static void RequestFieldOperation(int16_t field, int16_t table);

  // Processes' windows and events: the owner of the front window (of the front document window),
  // an event of a kind taken for the current process (true when one was), an event object or a
  // copy of an event record posted to a process, the current process's window and the process that
  // runs the event-handling method.
  static int16_t GetFrontWindowProcess(bool documentWindowsOnly);
  static bool TakeProcessEvent(int16_t kind, void* eventRecord);
  static void PostProcessEvent(void* event, int16_t process);
  static void PostEventRecord(const void* eventRecord, int16_t process);
  static void* GetProcessObject();
  static int16_t GetEngineProcessNumber();
  // A pointer the engine keeps for the toolbox.
  static void SetToolboxContext(void* context);
  static void* GetToolboxContext();
  // The event routines of the porting layer: the engine's five or the layer's own, and the engine's
  // full set removed and put back.
  static void UseEngineTrapSet();
  static void UseToolboxTrapSet();
  static void SuspendTraps();
  static void RestoreTraps();
  // The mode of the current process's form window, 1 without one.
  static int32_t GetWindowMode();
  static bool IsBackupUnderWay();

  // The server's engine held still for a backup and let go again, in one of two forms (the first
  // with the journal in use, the alternate without): the begin answers 0, 1405 while processes
  // with transactions run, 1406 when the user cancelled; -1 in the client.
  static int16_t BeginBackupFreeze();
  static int16_t BeginBackupFreezeAlternate();
  static void EndBackupFreeze();
  static void EndBackupFreezeAlternate();
  // The server's journal: its record (36 bytes copied to the destination when one is given), its
  // name, its file (defined with the streams' files: a new VFile owned by the caller, null when
  // there is none); a journal opened or created by name; an action logged, answering the error
  // (-1 at once for the same description as the last); the two notices. Neutral in the client.
  static void GetJournalRecord(void* destination);
  static void GetJournalName(VString& name);
  static VFile* GetJournalFile();
  static void OpenJournalNamed(const VString& name);
  static void CreateJournalNamed(const VString& name);
  static int16_t LogJournalAction(const uint8_t description[24], const void* data, int32_t size);
  static void JournalNotice107();
  static void JournalNotice108();
  // A packed record image whose description (context) names its table: the type of its field
  // number, and the field as text (the value cleared first in the second form). The data is
  // copied for the call and the copy disposed after it.
  static int32_t EvaluateRecordImage(const void* context, int32_t number, const void* data, int32_t size);
  static void RecordImageText(const void* context, int32_t number, const void* data, int32_t size, VString& value);
  static void RecordImageTextCleared(const void* context, int32_t number, const void* data, int32_t size,
                                     VString& value);

  // Folders and files: the program's file, the database's local folder, the default folder; the
  // base folder is the folder part of the first or the second as the program-folder flag says.
  static void GetProgramPath(VString& path);
  static void GetDatabaseLocalFolderPath(VString& path);
  static void GetDefaultFolderPath(VString& path);
  static void GetBaseFolderPath(VString& path);
  static bool HasFolderSeparator(const VString& text);
  // The desktop's opener given the text; the engine refuses one that reads as an option.
  static void LaunchProgram(const VString& commandLine);
  // True when the server file already existed; it is made otherwise.
  static bool CreateServerFile(const VString& name);

  // Texts and values: a time read from its text, the language's default century (30 and 19 when
  // never set), a variable's name in the compiled code's form (false when the code does not know
  // it), the shared text, the program's resource file and module, a text measured in a width (all
  // 0 for an empty text) and a user's name by number ("Unknow" outside the list).
  static int32_t ParseTime(const VString& text);
  static void GetDefaultCentury(int16_t* pivotYear, int16_t* century);
  static bool ResolveCompiledVariable(unsigned char* name, bool interprocess);
  static void GetSharedText(VString& value);
  static void SetSharedText(const VString& value);
  static int16_t GetAppResFileNumber();
  static intptr_t GetModuleInstance();
  static void MeasureTextInRect(const VString& value, int16_t* first, int16_t* second, int16_t* result,
                                int32_t width);
  static void GetUserNameByNumber(int16_t number, VString& name);

  // Sets on the server: made from the table's selection, used, a named selection used, cleared.
  static void CreateSet(int16_t table, const VString& name);
  static void UseSet(int16_t table, const VString& name);
  static void UseSetByName(const VString& name);
  static void ClearSet(const VString& name);

  // The keyboard settings: a new copy of the engine's (the caller deletes it, null when none), the
  // engine's own settings object saved, the mapping table (the caller gives it back to
  // DisposeKeyboardMappings); each answers the error.
  static VKeyboardSettings* GetKeyboardLayouts();
  static int16_t SetKeyboardLayouts(const VKeyboardSettingsV2* settings);
  static int16_t GetKeyboardMappings(TbHandle* table);
  static int16_t DisposeKeyboardMappings(TbHandle table);
  // The spelling checker's context, its library and the open user dictionary's number.
  static void GetSpellCheckContext(void** context, void** checker, int16_t* dictionary);
  // Three operations on selectors the engine gives no handler: the fields come back as filled.
  static void StoreReference181(void* pointer);
  static int32_t PackFieldReference(int16_t table, int16_t field, void* pointer, bool userNumbers);
  static void UnpackFieldReference(int32_t word, bool userNumbers, int16_t* table, int16_t* field, void** pointer);

  // Defined with the streams' folders: a special folder by its kind (made when asked), the engine's
  // folder, new objects owned by the caller (null when the engine answers none). An alert or a
  // question of the engine with a text, or with an item of a resource file's string list (an empty
  // item shows nothing and answers false).
  static VFolder* GetSpecialFolder(int16_t kind, bool create);
  static VFolder* GetEngineFolder();
  static void Alert(const VString& text);
  static bool Confirm(const VString& text);
  static void AlertResourceString(VResourceFile& file, int16_t list, int16_t index);
  // The alert that the design object (its resource type and number, its name) is held by another
  // user; nothing shows where the engine has no structure editor.
  static void AlertObjectInUse(uint32_t kind, int16_t number, const VString& name);
  // The picture editor on the picture with the option and the title: the picture it holds when it
  // closes, null where the engine has no picture editor.
  static TbHandle OpenPictureEditor(TbHandle picture, int32_t option, const VString& title);
  static bool ConfirmResourceString(VResourceFile& file, int16_t list, int16_t index);

  // Defined with the view toolbox's windows: a native window's process (the front window's, of
  // document windows only when asked), its owner changed, its entry flags read, and the window
  // brought to the front and activated.
  static int16_t GetWindowProcess(TbPort* window);
  static void SetWindowProcess(TbPort* window, int16_t process);
  static bool GetWindowEntryFlag(TbPort* window);
  static bool IsActiveWindow(TbPort* window);
  static void ActivateWindow(TbPort* window);

  // Defined with the graphics' points: the field menu at a point, of the given table's fields when
  // it is one of the structure's, else of every table's; 0 and 0 when nothing was chosen.
  static void PopupFieldMenu(const VPoint& where, int16_t& table, int16_t& field, bool userNumbers);

  // Defined with the view toolbox's menus: a new menu owned by the caller, titled, with a submenu
  // per visible table named with the table, holding its visible fields less those whose type plus
  // one is the code of a character of excludedTypes; each field's item carries field + table x 65536
  // as its parameter. Null when no table has a field to show.
  static VMenu* BuildFieldsMenu(VFrame* frame, const VString& title, const VString& excludedTypes,
                                bool userNumbers);

  // Defined with the view toolbox's drag and drop: the drag-and-drop properties of an area of the
  // current form (its value as the selectors know it) as a new copy owned by the caller, null when
  // it has none; the area given a copy of the properties (null removes its own); a copy of those of
  // the first object of the current form under the point, null when it has none or there is none.
  // The areas keep the 24-byte record forms and plug-ins store (margins and a drop switch): the
  // properties are converted at this edge, their kinds set when the record takes drops.
  static VDragDropProperties* GetObjectDragProperties(int32_t object);
  static void SetObjectDragProperties(int32_t object, const VDragDropProperties* properties);
  static VDragDropProperties* FindDragPropertiesAtPoint(const VPoint& point);

  // The printer for the current process (for a job or not): true when the process owns it now,
  // with alreadyOwner telling whether it owned it before. Without an engine there is no other
  // process to share it with, and the printer is the caller's. EndPrinterUse gives it back.
  static bool BeginPrinterUse(bool forJob, bool* alreadyOwner);
  static void EndPrinterUse();
  // Told to the engine just before the print dialog opens.
  static void NotifyPrintDialog();

 private:
  // LangValueToValue's arrays: 14 to 19, 21, 22 and 29.
  static VValue* LangArrayToValue(LangValue& value, bool consume);
  // The text as a length-prefixed string of at most most (up to 255) Macintosh characters.
  static void ToMacPString(const VString& text, unsigned char* string, int32_t most);
};
