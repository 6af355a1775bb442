// TbErrors: the porting layer's result codes, as the callers test them (0 = done). Plain constants
// of the result type, so that they mix with results in expressions.
#pragma once

#include "platform/porting/TbTypes.h"

constexpr TbOSErr kTbNoErr = 0;

// Files and folders.
constexpr TbOSErr kTbDskFulErr = -34;  // the disk is full
constexpr TbOSErr kTbNsvErr = -35;     // no such volume
constexpr TbOSErr kTbIoErr = -36;      // input/output error
constexpr TbOSErr kTbBdNamErr = -37;   // a name that cannot name a file (empty, too long, holds a separator)
constexpr TbOSErr kTbEofErr = -39;     // end of file
constexpr TbOSErr kTbPosErr = -40;     // a position before the start of the file
constexpr TbOSErr kTbTmfoErr = -42;    // too many files open
constexpr TbOSErr kTbFnfErr = -43;     // file not found
constexpr TbOSErr kTbFBsyErr = -47;    // the file is open, or a folder is not empty
constexpr TbOSErr kTbDupFNErr = -48;   // a file of that name exists
constexpr TbOSErr kTbOpWrErr = -49;    // the file is open for writing already
constexpr TbOSErr kTbParamErr = -50;   // a parameter the call cannot take
constexpr TbOSErr kTbRfNumErr = -51;   // not the reference number of a file open for data
constexpr TbOSErr kTbPermErr = -54;    // the file cannot be opened with the permission asked
constexpr TbOSErr kTbWrPermErr = -61;  // the file was not opened for writing
constexpr TbOSErr kTbDirNFErr = -120;  // folder not found
constexpr TbOSErr kTbTmwdoErr = -121;  // too many working folders open

// Memory.
constexpr TbOSErr kTbMemFullErr = -108;    // not enough room
constexpr TbOSErr kTbNilHandleErr = -109;  // a null handle, or a handle whose block was purged
constexpr TbOSErr kTbMemWZErr = -111;      // not a block of this heap (disposed, or never allocated)
constexpr TbOSErr kTbMemSCErr = -116;      // a size that is not allowed (negative)
constexpr TbOSErr kTbMemLockedErr = -117;  // a locked block cannot move

// The scrap.
constexpr TbOSErr kTbNoTypeErr = -102;  // the scrap holds no data of that type

// Resources.
constexpr TbOSErr kTbResNotFound = -192;   // no such resource, or not a resource handle
constexpr TbOSErr kTbResFNotFound = -193;  // no such resource file open
constexpr TbOSErr kTbAddResFailed = -194;  // not added, or the file not written: past the layout's limits
constexpr TbOSErr kTbRmvResFailed = -196;  // the resource could not be removed
constexpr TbOSErr kTbResAttrErr = -198;    // the resource's attributes forbid the operation
constexpr TbOSErr kTbMapReadErr = -199;    // the file is not a resource file, or its map is damaged

// Processes.
constexpr TbOSErr kTbProcNotFound = -600;  // no such process, or none after the one given
