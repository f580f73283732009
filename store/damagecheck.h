#pragma once

#include <QString>
#include <QStringList>

// SQLite's quick check of an account file, which every page of a damaged
// file fails. It reads the whole file, so when the window opens an account it
// runs on a thread of its own while the window is built: until its verdict
// every write to that file waits for it, and a write to a file it found
// damaged throws DbError with damaged()'s message.
namespace DamageCheck {

// What the check finds wrong in file; empty when the file is sound. Takes
// the verdict of a check begun for the file when there is one. Throws
// DbError when the file cannot be read at all.
QStringList problems(const QString &file);

// Begins the check of file in the background.
void begin(const QString &file);
// Waits for the check begun for file (when there is one) and forgets it:
// what it found, as problems() gives it.
QStringList finish(const QString &file);

// Called before anything writes to file: waits for a check begun for it and
// throws DbError (refusedOpen()'s message) when it found damage; the verdict
// is kept for later writes until finish() is called.
void beforeWrite(const QString &file);

// "The account file FILE is damaged, so it was not REFUSED: PROBLEM (and N
// more problems).ADVICE"
QString damaged(const QString &file, const QStringList &problems, const QString &refused, const QString &advice);

// damaged() for an account that is not opened, with what to do instead.
QString refusedOpen(const QString &file, const QStringList &problems);

} // namespace DamageCheck
