#pragma once
// Where a program keeps its files, decided once at start: a portable copy beside its executable,
// an installed one, whose executable's folder cannot be written, in the user's own folders.

#include <QString>

#include "StartupPlaces.h"

namespace norvane {

// True when a file can be made and removed in the folder. Tried rather than told from the path or
// the mode bits: an administrator, a read-only medium and Windows' folder rights all decide it.
bool CanWriteFolder(const QString& folder);

// The places of the executable's files: beside it where its folder can be written, otherwise in
// the user's folders named after it, which are made here. Throws UserError naming a user's folder
// that cannot be made and the system's reason.
StartupPlaces FilesPlaceOf(const QString& executablePath, const std::string& defaultScheduledFile);

// The folder whose lock the running copy holds: the one its log is kept in by default, so that
// every place where files are kept has a lock of its own.
QString LockFolderOf(const StartupPlaces& places);

}  // namespace norvane
