// SegmentsDialog: the administrator's dialog that cuts a data file into segments (the form
// "selectsegs"): segments added (new files, or existing ones chosen), removed while not yet open, and
// given a size limit; the added ones are laid out or dropped when it closes (InitSegments).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Mode as CreateSegment's; with addFirst one segment is added and selected at once. Answers whether
// the dialog was accepted; false, and nothing changed, where the form cannot run.
bool RunSegmentsDialog(int16_t mode, bool addFirst);

// The Add Segment button of the error alert of a full data file: the dialog with one new segment
// added at once; true when it was accepted with more segments than before (the cache writer's next
// turn writes what the change left).
bool AddSegmentAfterFullDataFile();

// A segment's line in the list: its path, then its limit framed by items 1 and 2 of list 180.
std::string BuildSegmentListLine(int32_t segment);
// A path cut to the width: the head up to its first separator kept, the folders after it dropped
// one by one for "...", and at last "..." and the file name alone.
std::string ShortenPathToWidth(const std::string& path, int32_t width,
                               const std::function<int32_t(const std::string&)>& measure);
