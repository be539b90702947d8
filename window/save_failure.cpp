#include "window/save_failure.h"

#include <QFileInfo>

SaveFacts SaveFactsOf(const QString& path, SaveStep failedAt, QFileDevice::FileError error)
{
    const QFileInfo file(path), folder(QFileInfo(path).absolutePath());
    return {.folderExists = folder.isDir(),
            .folderWritable = folder.isWritable(),
            .fileExists = file.exists(),
            .fileIsFolder = file.isDir(),
            .fileWritable = file.isWritable(),
            .failedAt = failedAt,
            .error = error};
}

Msg SaveFailureReason(const SaveFacts& f)
{
    // A new file is written beside the old and renamed over it: replacing takes a folder that
    // can be changed, whatever the old file allows.
    const Msg folderRefuses = f.fileExists ? Msg::ReasonFolderReplace : Msg::ReasonFolderCreate;
    switch (f.failedAt) {
    case SaveStep::Write: return Msg::ReasonWrite;
    case SaveStep::Commit:
        if (f.error != QFileDevice::RenameError && f.error != QFileDevice::RemoveError)
            return Msg::ReasonWrite;  // what was held back reached the disk only now
        return f.folderWritable && f.fileExists ? Msg::ReasonReplace : folderRefuses;
    case SaveStep::Open: break;
    }
    if (!f.folderExists)
        return Msg::ReasonNoFolder;
    if (f.fileIsFolder)
        return Msg::ReasonIsFolder;
    if (f.folderWritable && f.fileExists && !f.fileWritable)
        return Msg::ReasonReadOnly;
    return folderRefuses;
}
