#pragma once
// The private per-user temporary folder that the GUI shares with the
// library: "quimblex-<uid>" (mode 0700) below $TMPDIR, or /tmp when TMPDIR is
// not set. Fixed-name files in it are opened without following symbolic links.
#include <QString>

namespace qxgui {

// The folder's path with a trailing '/', created on first use; the empty
// text when it cannot be created or is not a folder of this user alone.
QString PrivateTempFolder();

// True when a file of the given size can be written into the folder and
// flushed to the disk; the file goes again at once. False on a full disk,
// or when the folder cannot be had.
bool PrivateTempFolderTakes(qint64 bytes);

// PrivateTempFolderTakes; where the folder cannot take the bytes, one box
// under the title says that the disk is full and that the open data set
// stays as it is (the command that asks has changed nothing yet).
bool WorkFilesFit(qint64 bytes, const QString& title);

// Opens a fixed-name file of the folder for appending (created with mode
// 0600 when missing) without following a symbolic link; -1 on failure.
int OpenForAppend(const QString& path);

}  // namespace qxgui
