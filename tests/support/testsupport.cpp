/*
 * Gives tests a controlled surrounding: a work folder of their own, prompts that answer from
 * queues, account files in several states, and disks that run full. The classes that change
 * something for the whole process do so in the constructor and undo it in the destructor, so
 * nested objects must go in reverse order of their making. The account helpers work on a path and
 * open their own Database for one call, so a test passes file names around and not connections.
 * Files, schemas and rows come back as bytes or text that can be compared directly.
 */
#include "testsupport.h"

#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

TempWorkDir::TempWorkDir()
{
    // The override holds for the whole process, so code under test finds this folder without being
    // told of it.
    SettingsFile::setWorkDirOverride(m_dir.path());
}

TempWorkDir::~TempWorkDir()
{
    // Runs before m_dir is destroyed, so the override is gone before the folder is. The value set
    // before the constructor is not kept, so these objects do not nest.
    SettingsFile::setWorkDirOverride(QString());
}

// The base and the answer lists are built before m_previous, the last member, so the object can
// already take prompts when it is installed.
RecordingPrompts::RecordingPrompts()
    : m_previous(Prompts::install(this))
{ }

RecordingPrompts::~RecordingPrompts()
{
    // Puts back whatever was installed before, which lets one recorder live inside another's
    // lifetime.
    Prompts::install(m_previous);
}

void RecordingPrompts::information(const QString &text, const QString &)
{
    informations << text;
}

void RecordingPrompts::error(const QString &text)
{
    errors << text;
}

bool RecordingPrompts::confirm(const QString &caption, const QString &text)
{
    confirmations << text;
    confirmCaptions << caption;
    // Answers are used up from the front: with {true, false} queued, three calls give true, false,
    // false. The empty check must come first, since takeFirst needs a non-empty list.
    return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
}

QString RecordingPrompts::nextFile(const QString &caption, const QString &dir, const QString &filter)
{
    // The request is recorded even when no answer is left, so a test can see a chooser that it did
    // not expect.
    fileDialogs.append({ caption, dir, filter });
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingPrompts::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return nextFile(caption, dir, filter);
}

QString RecordingPrompts::saveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    return nextFile(caption, dir, filter);
}

QString RecordingPrompts::folderName(const QString &caption, const QString &dir)
{
    // Open, save and folder choosers share one queue, so answers must be queued in the order the
    // choosers appear, whatever their kind.
    return nextFile(caption, dir, QString());
}

bool RecordingPrompts::askText(const QString &, const QString &label, QString &text)
{
    textLabels << label;
    if (textAnswers.isEmpty())
        return false;
    const QString answer = textAnswers.takeFirst();
    // Only a null answer cancels; an empty but non-null one is accepted as the text. On
    // cancelling, the caller's text stays as it was.
    if (answer.isNull())
        return false;
    text = answer;
    return true;
}

bool RecordingPrompts::openUrl(const QUrl &url)
{
    openedUrls << url;
    return browserOpens;
}

bool RecordingPrompts::choosePrint(const QString &caption, int pageCount, PrintChoice &choice)
{
    // Copies the proposal before the answer overwrites choice below, so the test sees what the
    // dialog was offered and not what it returned.
    printDialogs.append({ caption, pageCount, choice });
    if (printAnswers.isEmpty())
        return false;
    choice = printAnswers.takeFirst();
    return true;
}

namespace TestSupport {

// work is declared before file in the struct, so the folder already exists when the path is made
// from it.
TempAccount::TempAccount()
    : file(work.file(QStringLiteral("a.db")))
{
    TDataModule1 dm;
    createAccount(dm, file);
}

void TempAccount::exec(const QString &sql) const
{
    Database db(file);
    db.exec(sql);
}

void createAccount(TDataModule1 &dm, const QString &path)
{
    // The file and its tables have to exist before the two Init calls can put records into them.
    dm.CreateDatabase(path);
    dm.InitFldData(path);
    dm.InitBankData(path);
}

void createOlderAccount(TDataModule1 &dm, const QString &path)
{
    createAccount(dm, path);
    Database db(path);
    // Starts from a complete file and takes away the tables named in expectedIssuedTables; the two
    // lists of names must stay in step.
    for (const char *table : { "PrintLog", "CheckVoid", "PayFileSent", "PayFileTemplate" })
        db.exec(QStringLiteral("drop table ") + QLatin1String(table));
}

void createVersion1Account(const QString &path, bool withSuffixColumns)
{
    Database db(path, Database::Open::CreateIfMissing);
    // The same tail closes all three column lists, so the suffix is the last column in each and
    // the last value in the inserts below, which name no columns.
    const QString suf = withSuffixColumns ? QStringLiteral(", BankAccountNoSuf VARCHAR(10)") : QString();
    db.exec(QStringLiteral("CREATE TABLE T100 (ID INTEGER, BankName VARCHAR(255), BankRouteNo VARCHAR(255), "
                           "BankAccountNo VARCHAR(255), CurrentCheckNo INTEGER, PayeeName VARCHAR(255)")
        + suf + QStringLiteral(")"));
    db.exec(QStringLiteral("CREATE TABLE T104 (CheckID INTEGER, CheckNo INTEGER, Amount FLOAT, PayeeName VARCHAR(200)")
        + suf + QStringLiteral(")"));
    db.exec(QStringLiteral("CREATE TABLE T114 (ID AUTOINC_INT, PayerName VARCHAR(200)") + suf + QStringLiteral(")"));
    // Without the suffix column only T100 gets a row; T104 and T114 stay empty.
    if (withSuffixColumns) {
        db.exec(QStringLiteral("insert into T100 values (1, 'Old Bank', '123456789', '555', 1200, 'Payee', 'D')"));
        db.exec(QStringLiteral("insert into T104 values (1, 1100, 12.5, 'Someone', 'C')"));
        db.exec(QStringLiteral("insert into T114 values (NULL, 'Payer One', 'CC')"));
    } else {
        db.exec(QStringLiteral("insert into T100 values (1, 'Old Bank', '123456789', '555', 1200, 'Payee')"));
    }
}

bool damageTable(const QString &path, const QString &table)
{
    qint64 page = 0;
    qint64 size = 0;
    {
        // The inner block ends the Database's life before the file's bytes are overwritten
        // underneath it.
        Database db(path);
        size = db.select(QStringLiteral("pragma page_size")).first().integer(QStringLiteral("page_size"));
        // SQLite's dbstat lists the pages of each table; leaf pages are the ones that hold the
        // rows.
        const Rows leaves = db.select(
            QStringLiteral("select pageno from dbstat where name=? and pagetype='leaf' order by pageno"), { table });
        // Three leaves are the least that leave an undamaged one on both sides: with 3 the index
        // is 1, with 8 it is 4.
        if (leaves.size() < 3)
            return false;
        page = leaves.at(leaves.size() / 2).integer(QStringLiteral("pageno"));
    }
    QFile f(path);
    // SQLite numbers pages from 1, so page 5 of 4096 bytes starts at 16384. The fill byte is no
    // valid page type, so SQLite finds the damage on reading the page.
    return f.open(QIODevice::ReadWrite) && f.seek((page - 1) * size)
        && f.write(QByteArray(int(size), char(0xA5))) == size;
}

void insertDraft(const QString &path, int checkId, const QVariantMap &values)
{
    QVariantMap row = {
        { QStringLiteral("CheckID"), checkId },
        { QStringLiteral("CheckNo"), 1000 + checkId },
        { QStringLiteral("CheckDate"), QStringLiteral("20131231") },
        { QStringLiteral("Amount"), 123.45 },
        { QStringLiteral("Memo"), QStringLiteral("Invoice 7") },
        { QStringLiteral("AddDate"), QStringLiteral("2013-12-31 14:05:09") },
        { QStringLiteral("PayableTo"), QStringLiteral("O'Brien Supplies") },
        { QStringLiteral("PayeeName"), QStringLiteral("O'Brien Supplies") },
        { QStringLiteral("PayeeAddress1"), QStringLiteral("1 Quay St.") },
        { QStringLiteral("checked"), QStringLiteral("0") },
        { QStringLiteral("PayerName"), QStringLiteral("Brackenfold Ltd") },
        { QStringLiteral("PayerAddr1"), QStringLiteral("2 Mill Lane") },
        { QStringLiteral("BankName"), QStringLiteral("My Bank") },
        { QStringLiteral("TransitCode"), QStringLiteral("67-76890") },
        { QStringLiteral("BankRouteNo"), QStringLiteral("123456789") },
        { QStringLiteral("BankAccountNo"), QStringLiteral("0123456789") },
        { QStringLiteral("BankAccountNoPre"), QString(QLatin1String("")) },
        { QStringLiteral("BankAccountNoPost"), QStringLiteral("C") },
    };
    // Given values replace the samples of the same name, CheckID included, and may add further
    // columns of T104.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.insert(it.key(), it.value());
    QStringList marks;
    for (int i = 0; i < row.size(); ++i)
        marks << QStringLiteral("?");
    // The map is sorted by key, and keys() and values() follow that same order, so each mark meets
    // its own column. Values are bound, so the quote in O'Brien needs no escaping.
    Database db(path);
    db.exec(QStringLiteral("insert into T104 (%1) values (%2)")
                .arg(row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        row.values());
}

Draft sampleDraft(int checkId)
{
    // Must be changed together with the samples in insertDraft. The check number is text here:
    // checkId 7 gives "1007", where the row is given the integer 1007.
    Draft d;
    d.checkId = checkId;
    d.checkNo = QString::number(1000 + checkId);
    d.checkDate = QStringLiteral("20131231");
    d.amount = 123.45;
    d.memo = QStringLiteral("Invoice 7");
    d.addDate = QStringLiteral("2013-12-31 14:05:09");
    d.payableTo = QStringLiteral("O'Brien Supplies");
    d.payeeName = QStringLiteral("O'Brien Supplies");
    d.payeeAddress1 = QStringLiteral("1 Quay St.");
    d.payerName = QStringLiteral("Brackenfold Ltd");
    d.payerAddr1 = QStringLiteral("2 Mill Lane");
    d.bankName = QStringLiteral("My Bank");
    d.transitCode = QStringLiteral("67-76890");
    d.bankRouteNo = QStringLiteral("123456789");
    d.bankAccountNo = QStringLiteral("0123456789");
    d.bankAccountNoPost = QStringLiteral("C");
    return d;
}

QStringList schemaOf(const QString &path)
{
    Database db(path);
    QStringList out;
    // In a fresh file rowid order is creation order, which makes the result comparable with the
    // statements of expectedAllTables.
    for (const Row &r : db.select(QStringLiteral("select sql from sqlite_master where type='table' order by rowid")))
        out << r.text(QStringLiteral("sql"));
    return out;
}

QStringList rowsOf(const QString &path, const QString &table)
{
    Database db(path);
    QStringList out;
    // No order is asked for, so rows come as SQLite delivers them. Each becomes one line such as
    // "ID=NULL|Payee=Rent", which tells a NULL from an empty text.
    for (const Row &r : db.select(QStringLiteral("select * from ") + table)) {
        QStringList cells;
        for (const QString &c : r.columns())
            cells << c + QLatin1Char('=') + (r.value(c).isNull() ? QStringLiteral("NULL") : r.text(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString blanks(const char *text)
{
    // The dot takes two bytes in UTF-8, so both it and the text are decoded before replacing;
    // "a··b" becomes a, two blanks, b.
    return QString::fromUtf8(text).replace(QString::fromUtf8("·"), QStringLiteral(" "));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An empty result stands for an empty file as well as an unreadable one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString sourceDir()
{
    return QStringLiteral(QM_SOURCE_DIR);
}

QString binaryDir()
{
    return QStringLiteral(QM_BINARY_DIR);
}

QString fixture(const char *name)
{
    return sourceDir() + QStringLiteral("/tests/exchange/data/") + QLatin1String(name);
}

int runProgram(
    const QString &program, const QStringList &args, QByteArray *out, QByteArray *err, const QStringList &extraEnv)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &kv : extraEnv) {
        // Splits at the first equals sign only, so a value may contain more of them. An entry
        // replaces an inherited variable of the same name.
        const int eq = kv.indexOf(QLatin1Char('='));
        env.insert(kv.left(eq), kv.mid(eq + 1));
    }
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Also false when the program could not be started. The result -1 covers that, two minutes
    // running out and a crash; in the first two cases out and err are left untouched.
    if (!p.waitForFinished(120000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // Ignored before the limit drops, so no write in between can end the process. Programs started
    // later inherit both the ignored signal and the limit.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit rl {};
    m_ok = ::getrlimit(RLIMIT_FSIZE, &rl) == 0;
    m_previous = rl.rlim_cur;
    // Lowers the soft limit only. The hard limit stays, so the destructor may raise the soft one
    // again without special rights.
    rl.rlim_cur = static_cast<rlim_t>(bytes);
    m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &rl) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit rl {};
    ::getrlimit(RLIMIT_FSIZE, &rl);
    rl.rlim_cur = static_cast<rlim_t>(m_previous);
    ::setrlimit(RLIMIT_FSIZE, &rl);
    // Comes last, after the old limit is back, for the same reason the constructor does it first.
    std::signal(SIGXFSZ, m_oldHandler);
}

SmallFileSystem::SmallFileSystem(const QString &dir, const char *size)
    : m_dir(dir)
{
    QDir().mkpath(dir);
    const QByteArray options = QByteArray("size=") + size;
    m_mounted
        = ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallFileSystem::~SmallFileSystem()
{
    // Detaching works even while a file in the folder is still open; the mount then goes once it
    // is no longer in use.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
}

bool SmallFileSystem::makeReadOnly()
{
    return m_mounted
        && ::mount("tmpfs", QFile::encodeName(m_dir).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool fillLeaving(const QString &folder, qint64 bytes)
{
    // Meant for a small file system only, since the loop below writes until nothing more fits.
    // Unbuffered, so a full disk shows at the very write that meets it.
    QFile filler(folder + QStringLiteral("/.filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) { }
    filler.close();
    // Room for `bytes` more, in whole pages as tmpfs counts them.
    const qint64 size = QFileInfo(filler).size();
    // Cutting the filler gives the room back: 40960 bytes with 8192 asked for shrinks to 32768. A
    // filler smaller than the wanted room gives false.
    return size >= bytes && filler.resize(size - bytes);
}

FullFolder::FullFolder(const QString &dir, bool tmpfs, const char *size)
    : m_dir(dir)
{
    if (tmpfs) {
        m_disk = std::make_unique<SmallFileSystem>(dir, size);
        m_ready = m_disk->ready();
    } else {
        m_ready = QDir().mkpath(dir);
    }
}

qint64 FullFolder::leaveRoom(qint64 bytes)
{
    // No m_disk means a plain folder, where nothing is filled and FileSizeLimit has to do the
    // limiting.
    if (!m_disk)
        return bytes;
    // Rounds down to whole pages: 10000 becomes 8192, and anything below 4096 becomes 0.
    const qint64 room = bytes - bytes % 4096; // tmpfs hands out whole pages
    return fillLeaving(m_dir, room) ? room : -1;
}

bool makeSpecialTarget(const QString &kind, const QString &target)
{
    // The inner folder keeps the target from being removed or replaced as an empty folder could
    // be.
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(target + QStringLiteral("/inside"));
    if (kind == QLatin1String("device"))
        return runProgram(
                   QStringLiteral("mknod"), { target, QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("3") })
            == 0;
    if (kind == QLatin1String("link")) {
        // The FIFO's name is fixed, so a second link made in the same folder fails at mkfifo.
        const QString fifo = QFileInfo(target).absolutePath() + QStringLiteral("/fifo");
        return runProgram(QStringLiteral("mkfifo"), { fifo }) == 0 && QFile::link(fifo, target);
    }
    // Any kind not matched above ends here, not just "fifo".
    return runProgram(QStringLiteral("mkfifo"), { target }) == 0;
}

QStringList entriesOf(const QString &dir)
{
    // System is needed for FIFOs, devices and broken links, which QDir otherwise leaves out.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace TestSupport
