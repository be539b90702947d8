#pragma once

#include <QFileDevice>
#include <QString>

#include "run/texts.h"

// Why an export could not be written, in the user's terms and about the file they chose, not
// the temporary file beside it that a whole-or-nothing write goes through.

// Where writing stopped: making the file, writing it, or putting it in place.
enum class SaveStep { Open, Write, Commit };

// What stands at the chosen file's place once writing failed, and how it failed.
struct SaveFacts {
    bool folderExists = true;    // the file's folder is there, as a folder
    bool folderWritable = true;  // files may be made, renamed and removed in it
    bool fileExists = false;     // something stands at the file's name
    bool fileIsFolder = false;
    bool fileWritable = true;
    SaveStep failedAt = SaveStep::Open;
    QFileDevice::FileError error = QFileDevice::NoError;  // the writer's own
};

// The facts of `path` as they stand, with the step and error a write of it failed at.
SaveFacts SaveFactsOf(const QString& path, SaveStep failedAt, QFileDevice::FileError error);

// The reason to give: a missing folder, a folder in the file's place, a folder that takes no
// new file or lets none be replaced, a read-only file, a write that failed (a full disk), or
// a replacing that failed.
Msg SaveFailureReason(const SaveFacts& facts);
