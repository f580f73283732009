/*
 * Drives FileAside against real folders: content goes to a temporary file beside the target and
 * takes the target's name only on commit. FileAside::write does the whole round around a fill
 * callback, while FileAside::Temporary leaves filling path() and calling commit() to its user and
 * clears up in its destructor. Failures come out as QmError, but commit with Keep returns false
 * when the name is taken. Many tests compare the folder's whole listing, so that a leftover
 * temporary fails them too. The umask and the file size limit are process-wide and are put back
 * before results are compared.
 */
#include "core/errors.h"
#include "core/fileaside.h"
#include "testsupport.h"

#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace TestSupport;

class TestFileAside : public QObject
{
    Q_OBJECT
private slots:
    void writeReplacesTheOlderFile();
    void failedFillKeepsTheOlderFile();
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name without
    // that ending once for each row.
    void databaseIsNeverReplaced_data();
    void databaseIsNeverReplaced();
    void keepNeverReplacesAFileThatAppeared();
    void abandonedTemporaryLeavesNothing();
    void replaceKeepsAccessRights();
    void fullDiskSaysWhy_data();
    void fullDiskSaysWhy();
    void newFilesAreTheOwnersOnly();
    void staleTemporariesGo();
    void temporaryOfARunningProcessStays();
    void writersInOneFolderKeepTheirTemporaries();
    void namesThatDoNotFit();
    void commitUnderAnotherName();
};

namespace {
// Qt adds the User bits according to what the current user may do, so they depend on who runs the
// test. A file with mode 0600 read by its owner reports ReadUser and WriteUser beside the two
// Owner bits; masking them leaves only the mode of the file.
QFile::Permissions rightsOf(const QString &file)
{
    return QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}
} // namespace

void TestFileAside::writeReplacesTheOlderFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeFile(file, "older"));
    FileAside::write(file, QStringLiteral("the CSV file"), [](QIODevice &out) {
        out.write("a,b\n");
        out.write(QByteArray(100000, 'x'));
    });
    QCOMPARE(readFile(file), QByteArray("a,b\n") + QByteArray(100000, 'x'));
    // The temporary must be gone as well, not just the content right.
    QCOMPARE(entriesOf(dir.path()), QStringList { QStringLiteral("out.csv") });
}

void TestFileAside::databaseIsNeverReplaced_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("the database") << false;
    QTest::newRow("a link to it") << true;
}

void TestFileAside::databaseIsNeverReplaced()
{
    // A PDF or CSV aimed at an account's file (a slip of the finger on the
    // command line) would destroy every check in it.
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const QString account = dir.filePath(QStringLiteral("Brackenfold.db"));
    // The length of 16 takes in the literal's closing NUL, which is part of the header that marks
    // a SQLite file. With 4080 more bytes the file is 4096 bytes long.
    const QByteArray database = QByteArray("SQLite format 3", 16) + QByteArray(4080, '\1');
    QVERIFY(writeFile(account, database));
    QString target = account;
    if (throughLink) {
        // The link's own name says nothing of a database, so the check has to look at the file
        // behind it.
        target = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(QFile::link(account, target));
    }
    try {
        FileAside::write(target, QStringLiteral("the PDF file"), [](QIODevice &out) { out.write("%PDF-1.4"); });
        QFAIL("no error");
    } catch (const QmError &e) {
        // The message names the path the caller gave: through the link that is out.pdf, not the
        // account file.
        QCOMPARE(e.message(),
            QStringLiteral("Cannot write the PDF file %1: it is an account database; it is left alone").arg(target));
    }
    QCOMPARE(readFile(account), database);
    // Through the link there are two entries, the link and the database. A third would be a
    // temporary, and a single one would mean that the link was lost.
    QCOMPARE(entriesOf(dir.path()).size(), throughLink ? 2 : 1);
}

void TestFileAside::failedFillKeepsTheOlderFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeFile(file, "older"));
    // The callback throws after part of the content is written. The exception must pass through
    // write to the caller, and the half row must never reach the target's name.
    QVERIFY_THROWS_EXCEPTION(QmError, FileAside::write(file, QStringLiteral("the CSV file"), [](QIODevice &out) {
        out.write("half a row");
        throw QmError(QStringLiteral("the source broke off"));
    }));
    QCOMPARE(readFile(file), QByteArray("older"));
    QCOMPARE(entriesOf(dir.path()), QStringList { QStringLiteral("out.csv") });
}

void TestFileAside::keepNeverReplacesAFileThatAppeared()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.db"));
    {
        // The inner block ends the temporary's life before the folder is listed, so the listing
        // shows whether the destructor removed the file that could not be committed.
        FileAside::Temporary aside(file, QStringLiteral("the account file"));
        QVERIFY(writeFile(aside.path(), "mine"));
        // Another process finished first.
        QVERIFY(writeFile(file, "theirs"));
        // A taken name is an ordinary outcome for Keep and is told by the return value, not by an
        // exception.
        QVERIFY(!aside.commit(FileAside::Temporary::Existing::Keep));
    }
    QCOMPARE(readFile(file), QByteArray("theirs"));
    QCOMPARE(entriesOf(dir.path()), QStringList { QStringLiteral("a.db") });

    const QString fresh = dir.filePath(QStringLiteral("b.db"));
    FileAside::Temporary aside(fresh, QStringLiteral("the account file"));
    QVERIFY(writeFile(aside.path(), "mine"));
    QVERIFY(aside.commit(FileAside::Temporary::Existing::Keep));
    QCOMPARE(readFile(fresh), QByteArray("mine"));
}

void TestFileAside::abandonedTemporaryLeavesNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.db"));
    {
        FileAside::Temporary aside(file, QStringLiteral("the account file"));
        // The temporary's path is the target's path with something added, which keeps both in one
        // folder and so on one file system, where a rename can move it into place.
        QVERIFY(aside.path().startsWith(file));
        // SQLite puts its journal beside the file it writes. The destructor has to remove such a
        // companion too, although it did not create it.
        QVERIFY(writeFile(aside.path() + QStringLiteral("-journal"), "journal"));
    }
    QCOMPARE(entriesOf(dir.path()), QStringList());
    // A missing folder is reported by the constructor, before its user has filled anything.
    QVERIFY_THROWS_EXCEPTION(
        QmError, FileAside::Temporary(dir.filePath(QStringLiteral("gone/a.db")), QStringLiteral("the account file")));
}

void TestFileAside::replaceKeepsAccessRights()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("backup.db"));
    QVERIFY(writeFile(file, "older"));
    // This is mode 0640. It differs from the owner-only rights that a new file gets, so the
    // comparison below fails if the replacement keeps the temporary's rights instead of taking
    // over those of the older file.
    const QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(file, rights));
    FileAside::Temporary aside(file, QStringLiteral("the backup file"));
    QVERIFY(writeFile(aside.path(), "newer"));
    QVERIFY(aside.commit(FileAside::Temporary::Existing::Replace));
    QCOMPARE(readFile(file), QByteArray("newer"));
    QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), rights);
    QCOMPARE(entriesOf(dir.path()), QStringList { QStringLiteral("backup.db") });
}

// Crosses two ways of running out of room with two write sizes. A small write may wait in a buffer
// and fail only at a later flush, while a large one can fail in the call itself; the reason must
// reach the message either way.
void TestFileAside::fullDiskSaysWhy_data()
{
    QTest::addColumn<bool>("tmpfs"); // else a file size limit on this process
    QTest::addColumn<int>("chunk"); // bytes per write, as the writer makes them
    // Small writes, as the PDF writer makes them, and large ones, as the CSV export makes them.
    QTest::newRow("file size limit, small writes") << false << 100;
    QTest::newRow("file size limit, large writes") << false << 70000;
    QTest::newRow("full tmpfs, small writes") << true << 100;
    QTest::newRow("full tmpfs, large writes") << true << 70000;
}

void TestFileAside::fullDiskSaysWhy()
{
    QFETCH(bool, tmpfs);
    QFETCH(int, chunk);
    QTemporaryDir dir;
    const QString folder = dir.filePath(tmpfs ? QStringLiteral("tmpfs") : QStringLiteral("full"));
    FullFolder full(folder, tmpfs, "1m");
    if (!full.ready())
        QSKIP("this process may not mount a tmpfs");
    // Room that ends inside a write, so that the last write is cut short.
    const qint64 room = full.leaveRoom(100000);
    QVERIFY(room > 0);
    const QString file = folder + QStringLiteral("/report.pdf");
    QString said;
    {
        // Optional, because only the rows without a tmpfs set the limit. It ends with this block,
        // before the results are checked.
        std::optional<FileSizeLimit> limit;
        if (!tmpfs) {
            limit.emplace(room);
            QVERIFY(limit->ready());
        }
        try {
            FileAside::write(file, QStringLiteral("the PDF file"), [&](QIODevice &out) {
                const QByteArray bytes(chunk, 'x');
                // The callback ignores what write returns, so FileAside has to notice the failure
                // itself. If room is 100000 and chunk is 70000, the second write gets only 30000
                // bytes in, and the loop still goes on to a fifth.
                for (qint64 written = 0; written < 3 * room; written += chunk)
                    out.write(bytes);
            });
        } catch (const QmError &e) {
            said = e.message();
        }
    }
    // The tmpfs fails with ENOSPC and the limit with EFBIG, so the expected text differs by row.
    const QString why
        = tmpfs ? QStringLiteral("No space left on device") : QString::fromLocal8Bit(std::strerror(EFBIG));
    // Had nothing been thrown, said would still be empty and this comparison would fail.
    QCOMPARE(said, QStringLiteral("Cannot write the PDF file %1: %2").arg(file, why));
    QVERIFY(!QFileInfo::exists(file));
}

void TestFileAside::newFilesAreTheOwnersOnly()
{
    QTemporaryDir dir;
    // Under a mask of 022 a file created in the usual way gets mode 0644, so owner-only rights
    // can't come from the environment here.
    const mode_t mask = ::umask(022);
    const QString written = dir.filePath(QStringLiteral("report.pdf"));
    FileAside::write(written, QStringLiteral("the PDF file"), [](QIODevice &out) { out.write("%PDF"); });
    const QString made = dir.filePath(QStringLiteral("a.db"));
    {
        FileAside::Temporary aside(made, QStringLiteral("the account file"));
        // Nothing was written to the temporary, so the empty file put in place has the rights
        // FileAside gave it.
        QVERIFY(aside.commit(FileAside::Temporary::Existing::Keep));
    }
    // An existing file keeps what its owner gave it.
    const QString shared = dir.filePath(QStringLiteral("shared.csv"));
    QVERIFY(writeFile(shared, "older"));
    const QFile::Permissions wide = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(shared, wide));
    FileAside::write(shared, QStringLiteral("the CSV file"), [](QIODevice &out) { out.write("newer"); });
    ::umask(mask);
    QCOMPARE(rightsOf(written), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(rightsOf(made), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(rightsOf(shared), wide);
    QCOMPARE(readFile(shared), QByteArray("newer"));
}

void TestFileAside::staleTemporariesGo()
{
    QTemporaryDir dir;
    // What killed writers left: files and journals that nobody holds.
    for (const char *name :
        { "out.pdf.qmtmp-AbC123", "a.db.qmtmp-Zz9Yy8", "a.db.qmtmp-Zz9Yy8-journal", "gone.db.qmtmp-Qq1Ww2-wal" })
        QVERIFY(writeFile(dir.filePath(QLatin1String(name)), "left over"));
    // Not of the temporaries' pattern.
    for (const char *name : { "a.db", "notes.qmtmp-x", "b.db.qmtmp-AbC12", "b.db.qmtmp-AbC1234", "c.db-journal" })
        QVERIFY(writeFile(dir.filePath(QLatin1String(name)), "keep"));
    // A writer that is still at work, in this process.
    FileAside::Temporary live(dir.filePath(QStringLiteral("live.db")), QStringLiteral("the account file"));
    // This journal must stay because the temporary whose name it extends is still in use, unlike
    // the journal of a.db above.
    QVERIFY(writeFile(live.path() + QStringLiteral("-journal"), "journal"));
    const QString liveName = QFileInfo(live.path()).fileName();

    // The next write into the folder clears them.
    FileAside::write(dir.filePath(QStringLiteral("out.csv")), QStringLiteral("the CSV file"),
        [](QIODevice &out) { out.write("x"); });
    // The four leftovers are gone. The pattern wants exactly six characters after ".qmtmp-", so
    // the names with one, five and seven stay.
    QStringList expected = { QStringLiteral("a.db"), QStringLiteral("b.db.qmtmp-AbC12"),
        QStringLiteral("b.db.qmtmp-AbC1234"), QStringLiteral("c.db-journal"), liveName,
        liveName + QStringLiteral("-journal"), QStringLiteral("notes.qmtmp-x"), QStringLiteral("out.csv") };
    expected.sort();
    QCOMPARE(entriesOf(dir.path()), expected);
}

void TestFileAside::temporaryOfARunningProcessStays()
{
    QTemporaryDir dir;
    // The name fits the pattern, with six characters at its end, so only the other process's lock
    // can keep it.
    const QString held = dir.filePath(QStringLiteral("Acme.db.qmtmp-Held01"));
    QVERIFY(writeFile(held, "being written"));
    // Another process holds it, as a running copy of the program holds its temporary files.
    QProcess holder;
    // With --no-fork, flock turns into the shell and exec turns the shell into sleep, so a single
    // process holds the lock. Otherwise kill() would end flock while a child lived on with the
    // lock.
    holder.start(QStringLiteral("flock"),
        { QStringLiteral("--no-fork"), held, QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 60") });
    // The word is printed only once the lock is taken; calling removeStale earlier would be a
    // race.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAll(), QByteArray("held\n"));
    QCOMPARE(FileAside::removeStale(dir.path()), 0);
    QVERIFY(QFileInfo::exists(held));
    holder.kill();
    // The lock goes when the process has ended, so the second removeStale has to wait for that.
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(FileAside::removeStale(dir.path()), 1);
    QCOMPARE(entriesOf(dir.path()), QStringList());
}

void TestFileAside::writersInOneFolderKeepTheirTemporaries()
{
    // Every writer clears the folder's leftovers while the others are
    // creating theirs; none may take a fresh temporary for a leftover.
    QTemporaryDir dir;
    constexpr int Writers = 4;
    // Each thread adds only to its own list, so no mutex is needed. The lists are read after all
    // threads are joined, and the QVERIFY stays in the main thread.
    QStringList failures[Writers];
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back([&, w] {
            // Each writer has its own target, so the threads meet only over the temporaries in the
            // folder.
            const QString target = dir.filePath(QStringLiteral("out%1.csv").arg(w));
            for (int round = 0; round < 300; ++round) {
                try {
                    FileAside::write(target, QStringLiteral("the CSV file"), [](QIODevice &out) { out.write("x"); });
                } catch (const QmError &e) {
                    failures[w] << e.message();
                }
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (const QStringList &f : failures)
        QVERIFY2(f.isEmpty(), qPrintable(f.join(QLatin1Char('\n'))));
    QCOMPARE(entriesOf(dir.path()).size(), Writers);
}

// Tries a name at the limit, one a byte over it, and one that is over in bytes only: 115 times é
// is 230 bytes in UTF-8, and "xx" makes 232, though that is just 117 characters.
void TestFileAside::namesThatDoNotFit()
{
    QTemporaryDir dir;
    const int room = FileAside::nameRoom(dir.path());
    // The 25 bytes are 13 for ".qmtmp-" with six characters and 12 for "-mj" with nine, which
    // leaves 230 for the target's own name.
    QCOMPARE(room, 255 - 25); // ".qmtmp-XXXXXX-mjXXXXXXXXX", a super-journal
    // 226 letters and the 4 of ".csv" make exactly 230; the name further down has 231.
    const QString longest = dir.filePath(QString(room - 4, QLatin1Char('n')) + QStringLiteral(".csv"));
    FileAside::write(longest, QStringLiteral("the CSV file"), [](QIODevice &out) { out.write("fits"); });
    QCOMPARE(readFile(longest), QByteArray("fits"));
    const QString tooLong = dir.filePath(QString(room - 3, QLatin1Char('n')) + QStringLiteral(".csv"));
    try {
        FileAside::write(tooLong, QStringLiteral("the CSV file"), [](QIODevice &out) { out.write("x"); });
        QFAIL("no error");
    } catch (const QmError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("name too long")), qPrintable(e.message()));
    }
    QVERIFY_THROWS_EXCEPTION(QmError, FileAside::Temporary(tooLong, QStringLiteral("the account file")));
    // Bytes count, not characters.
    QVERIFY(!FileAside::nameProblem(dir.filePath(QString(room / 2, QChar(0x00e9)) + QStringLiteral("xx"))).isEmpty());
    QCOMPARE(entriesOf(dir.path()), QStringList { QFileInfo(longest).fileName() });
}

void TestFileAside::commitUnderAnotherName()
{
    QTemporaryDir dir;
    FileAside::Temporary aside(dir.filePath(QStringLiteral("a.db")), QStringLiteral("the account file"));
    QVERIFY(writeFile(aside.path(), "mine"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.db")), "theirs"));
    QVERIFY(!aside.commit(FileAside::Temporary::Existing::Keep));
    // A refused commit leaves the temporary usable, so a caller can go on to try other names with
    // the same content.
    QVERIFY(aside.commit(FileAside::Temporary::Existing::Keep, dir.filePath(QStringLiteral("a_2.db"))));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("a.db"))), QByteArray("theirs"));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("a_2.db"))), QByteArray("mine"));
    // aside is still alive here, so the temporary's name must have gone with the commit and not
    // with the destructor.
    QCOMPARE(entriesOf(dir.path()), QStringList({ QStringLiteral("a.db"), QStringLiteral("a_2.db") }));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileAside)
#include "tst_fileaside.moc"
