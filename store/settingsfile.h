#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The work folder and its "settings.xml". Every read parses the file anew,
// so a value written anywhere is seen by the next read.
namespace SettingsFile {

// The work folder, without a trailing "/": the folder chosen with
// setWorkDirOverride (the --work-dir option), else $QUILLMOOR_WORK_DIR, else
// the executable's folder when it is writable and not where the program is
// installed, else the per-user data folder.
QString workDir();
void setWorkDirOverride(const QString &dir);

// The file holds three short elements; a larger one is refused unread.
constexpr qint64 kMaxBytes = 1024 * 1024;

// Work folder + "/settings.xml".
QString path();

// Creates the settings file with its three elements when it is missing;
// an existing file is not touched. Returns true when it created the file.
bool createIfMissing();

// Text of the root's first child element of that name; empty when there is none.
// Throws SettingsError for a file that cannot be read, is larger than
// kMaxBytes, nests its elements deeply or is not well-formed.
QString read(const QString &name);
// Sets the element's text, appending the element when the root lacks it.
// Other elements are kept. The file is replaced only when all of it was written.
void write(const QString &name, const QString &text);
// Several elements in one replacement of the file: all of them or none.
void write(const QList<QPair<QString, QString>> &elements);

// The account a new settings file opens, in the work folder.
extern const char *const kInitialAccount;
// Whether the account `name` of `folder` is the one a new settings file names.
bool namesInitialAccount(const QString &name, const QString &folder);

} // namespace SettingsFile
