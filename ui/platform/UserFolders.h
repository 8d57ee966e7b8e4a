#pragma once
// The current user's own folders for a program's files, as the platform names them: one for its
// settings, one for what it keeps of its runs on this machine (the log and the folder's lock).

#include <QString>

namespace norvane {

struct UserFolders {
  QString Settings;
  QString State;
};

// The folders of the program named `program` (norvane, norvane-lite, ...), apart from every other
// program's. They may not exist yet; a folder the system does not name is empty.
UserFolders UserFoldersOf(const QString& program);

}  // namespace norvane
