// IndexAttachments: the structure's indexed fields matched with the data file's index table when a
// database opens: each indexed field takes the number of the index that describes it, a field
// whose index is missing is marked and queued for building, and, when asked, indexes no field uses
// are queued for deletion.
#pragma once

void CheckIndexAttachments(bool deleteUnused, bool keepMarks);

