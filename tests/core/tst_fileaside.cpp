#include "core/errors.h"
#include "core/fileaside.h"
#include "testsupport.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

using namespace TestSupport;

class TestFileAside : public QObject
{
    Q_OBJECT
private slots:
    void writeReplacesTheOlderFile();
    void failedFillKeepsTheOlderFile();
    void keepNeverReplacesAFileThatAppeared();
    void abandonedTemporaryLeavesNothing();
    void replaceKeepsAccessRights();
    void fullDiskSaysWhy_data();
    void fullDiskSaysWhy();
};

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
    QCOMPARE(entriesOf(dir.path()), QStringList { QStringLiteral("out.csv") });
}

void TestFileAside::failedFillKeepsTheOlderFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeFile(file, "older"));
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
        FileAside::Temporary aside(file, QStringLiteral("the account file"));
        QVERIFY(writeFile(aside.path(), "mine"));
        // Another process finished first.
        QVERIFY(writeFile(file, "theirs"));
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
        QVERIFY(aside.path().startsWith(file));
        QVERIFY(writeFile(aside.path() + QStringLiteral("-journal"), "journal"));
    }
    QCOMPARE(entriesOf(dir.path()), QStringList());
    QVERIFY_THROWS_EXCEPTION(
        QmError, FileAside::Temporary(dir.filePath(QStringLiteral("gone/a.db")), QStringLiteral("the account file")));
}

void TestFileAside::replaceKeepsAccessRights()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("backup.db"));
    QVERIFY(writeFile(file, "older"));
    const QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(file, rights));
    FileAside::Temporary aside(file, QStringLiteral("the backup file"));
    QVERIFY(writeFile(aside.path(), "newer"));
    QVERIFY(aside.commit(FileAside::Temporary::Existing::Replace));
    QCOMPARE(readFile(file), QByteArray("newer"));
    QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), rights);
    QCOMPARE(entriesOf(dir.path()), QStringList { QStringLiteral("backup.db") });
}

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
        std::optional<FileSizeLimit> limit;
        if (!tmpfs) {
            limit.emplace(room);
            QVERIFY(limit->ready());
        }
        try {
            FileAside::write(file, QStringLiteral("the PDF file"), [&](QIODevice &out) {
                const QByteArray bytes(chunk, 'x');
                for (qint64 written = 0; written < 3 * room; written += chunk)
                    out.write(bytes);
            });
        } catch (const QmError &e) {
            said = e.message();
        }
    }
    const QString why
        = tmpfs ? QStringLiteral("No space left on device") : QString::fromLocal8Bit(std::strerror(EFBIG));
    QCOMPARE(said, QStringLiteral("Cannot write the PDF file %1: %2").arg(file, why));
    QVERIFY(!QFileInfo::exists(file));
}

QTEST_GUILESS_MAIN(TestFileAside)
#include "tst_fileaside.moc"
