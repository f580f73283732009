#include "store/datamodule.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "core/formats.h"
#include "core/prompts.h"
#include "store/accountlock.h"
#include "store/accountnames.h"
#include "store/damagecheck.h"
#include "store/database.h"
#include "store/defaults.h"
#include "store/schema.h"
#include "store/settingsfile.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {
const QString kNotOurs = QStringLiteral("The database file you selected is not for Quillmoor.");
// Schema name under which CopyCurrentData attaches the source file.
const QString kCopySource = QStringLiteral("qm_copy_source");
} // namespace

TDataModule1::TDataModule1(QObject *parent)
    : QObject(parent)
    , m_dsMain(new CheckListModel(this))
{ }

TDataModule1::~TDataModule1()
{
    // The check's thread is not left running past the account it reads.
    forgetCheck(m_checking);
}

void TDataModule1::forgetCheck(const QString &file)
{
    if (file.isEmpty())
        return;
    try {
        DamageCheck::finish(file);
    } catch (const QmError &) { }
}

QString TDataModule1::GetWorkDir()
{
    return SettingsFile::workDir();
}

QString TDataModule1::GetDBDir() const
{
    const QString t = ReadXMLDate(QStringLiteral("DatabaseDir"));
    if (t.trimmed().isEmpty())
        return GetWorkDir();
    return t;
}

QString TDataModule1::ReadXMLDate(const QString &name)
{
    return SettingsFile::read(name);
}

void TDataModule1::WriteXMLDate(const QString &name, const QString &text)
{
    SettingsFile::write(name, text);
}

QString TDataModule1::accountFile(const QString &name) const
{
    return GetDBDir() + QLatin1Char('/') + name + QStringLiteral(".db");
}

void TDataModule1::DataModuleCreate(DamageCheckAt check)
{
    const QString name = ReadXMLDate(QStringLiteral("DefaultDatabase"));
    // A name that leads out of the database folder opens nothing and creates nothing.
    const QString problem = AccountNames::problem(name);
    if (!problem.isEmpty())
        throw SettingsError(QStringLiteral("DefaultDatabase in the settings file %1: %2 No account is open.")
                                .arg(SettingsFile::path(), problem));
    const QString folder = GetDBDir();
    tidyFolder(folder);
    const QString file = accountFile(name);
    if (!QFileInfo::exists(file)) {
        // Only the account a new settings file names is made here. Any other
        // was chosen by the user while its file existed: a missing one was
        // moved or deleted, and an empty account in its place would hide that.
        if (!SettingsFile::namesInitialAccount(name, folder))
            throw SettingsError(QStringLiteral("The account file %1 named in the settings file is missing, so no "
                                               "account is open. Open another account with \"Select Account...\" "
                                               "or make one with \"New Account...\" in the Accounts menu.")
                                    .arg(QDir::toNativeSeparators(file)));
        createAccountFile(file);
    }
    ChangAccounts(file, check);
}

void TDataModule1::settleDamageCheck()
{
    if (m_checking.isEmpty())
        return;
    const QString file = m_checking;
    m_checking.clear();
    // A file the check could not read at all is closed as a damaged one is.
    const auto close = [this] {
        m_dsMain->close();
        m_reservedCheckNo.clear();
        setOpenAccount(QString());
        m_lock.reset();
    };
    QStringList problems;
    try {
        problems = DamageCheck::finish(file);
    } catch (const QmError &) {
        emit damageCheckSettled();
        if (file == m_file)
            close();
        throw;
    }
    emit damageCheckSettled();
    if (problems.isEmpty() || file != m_file)
        return;
    close();
    throw DbError(DamageCheck::refusedOpen(file, problems));
}

void TDataModule1::tidyFolder(const QString &folder)
{
    FileAside::removeStale(folder);
    AccountLock::removeStale(folder);
}

bool TDataModule1::createAccountFile(const QString &file)
{
    std::unique_ptr<FileAside::Temporary> made;
    try {
        made = std::make_unique<FileAside::Temporary>(file, QStringLiteral("the account file"));
    } catch (const QmError &e) {
        throw DbError(e.message());
    }
    FileAside::Temporary &aside = *made;
    try {
        CreateDatabase(aside.path());
        InitFldData(aside.path());
        InitBankData(aside.path());
    } catch (const QmError &e) {
        throw DbError(QStringLiteral("Cannot create the account file %1: %2").arg(file, e.message()));
    }
    return aside.commit(FileAside::Temporary::Existing::Keep);
}

bool TDataModule1::CreateDatabase(const QString &file)
{
    Database db(file, Database::Open::CreateIfMissing);
    Database::Transaction tx(db);
    for (const Schema::Table &t : Schema::tables()) {
        const QString name = QString::fromLatin1(t.name);
        if (db.tableExists(name))
            continue;
        db.exec(Schema::createStatement(t));
        if (name == QLatin1String("T104"))
            db.exec(Schema::listIndexStatement());
    }
    Schema::ensureAddedTables(db);
    tx.commit();
    return true;
}

namespace {
bool hasColumn(const QStringList &columns, const QString &name)
{
    // SQLite ignores the case of column names, and so does the row reader.
    return columns.contains(name, Qt::CaseInsensitive);
}

// The stored layout version; 1 for a file from before the version column.
int layoutVersion(Database &db, const QStringList &columns)
{
    if (!hasColumn(columns, QStringLiteral("DBVersion")))
        return 1;
    const Rows rows = db.select(QStringLiteral("select DBVersion from T100"));
    return rows.isEmpty() ? 0 : rows.first().integer(QStringLiteral("DBVersion"));
}

// The upgrade copies BankAccountNoSuf of three tables; a file without one of
// them cannot be a whole version-1 account.
void requireVersion1Columns(Database &db)
{
    for (const char *table : { "T100", "T104", "T114" }) {
        const QString name = QString::fromLatin1(table);
        const QStringList columns = db.tableColumns(name);
        QString lack;
        if (columns.isEmpty())
            lack = QStringLiteral("the table %1").arg(name);
        else if (!hasColumn(columns, QStringLiteral("BankAccountNoSuf")))
            lack = QStringLiteral("the column BankAccountNoSuf in its table %1").arg(name);
        if (!lack.isEmpty())
            throw DbError(QStringLiteral("The account file %1 is a damaged version-1 account: it lacks %2, so it "
                                         "cannot be upgraded; it is left as it was")
                              .arg(db.file(), lack));
    }
}

// The columns of T100. Read from the table's description, not from a
// "select *": a statement whose columns change between its preparation and
// its run (another process upgrading the file) crashes the SQL driver.
QStringList settingsColumns(Database &db)
{
    const QStringList columns = db.tableColumns(QStringLiteral("T100"));
    if (columns.isEmpty())
        throw DbError(QStringLiteral("no such table: T100 (in %1)").arg(db.file()));
    return columns;
}

// Whether the file holds every table and column of the current layout.
bool hasCurrentLayout(Database &db)
{
    for (const Schema::Table &t : Schema::tables()) {
        const QStringList columns = db.tableColumns(QString::fromLatin1(t.name));
        for (const Schema::Column &c : t.columns) {
            if (!hasColumn(columns, QString::fromLatin1(c.name)))
                return false;
        }
    }
    return true;
}

// Brings a file of an older layout to the current one. All steps or none: a
// file that fails halfway would otherwise carry version 2 without the
// columns that version promises. The version is read again under the write
// lock: another process may have upgraded the file while this one waited.
void upgradeLayout(Database &db)
{
    Database::Transaction tx(db);
    const QStringList columns = settingsColumns(db);
    if (layoutVersion(db, columns) >= Schema::kLayoutVersion)
        return;
    if (hasColumn(columns, QStringLiteral("DBVersion")) && hasCurrentLayout(db)) {
        // The current layout with its version lost (a settings row written
        // without it): nothing to upgrade, only the number to restore.
        db.exec(QStringLiteral("update T100 set DBVersion=?"), { Schema::kLayoutVersion });
        tx.commit();
        return;
    }
    requireVersion1Columns(db);
    const char *const steps[] = {
        "alter table T100 add DBVersion int default 2",
        "alter table T100 add BankAccountNoPost char(10) default 'C'",
        "update T100 set BankAccountNoPost=BankAccountNoSuf",
        "alter table T104 add BankAccountNoPost char(10) default ''",
        "update T104 set BankAccountNoPost=BankAccountNoSuf",
        "alter table T114 add BankAccountNoPost char(10) default ''",
        "update T114 set BankAccountNoPost=BankAccountNoSuf",
    };
    for (const char *sql : steps)
        db.exec(QString::fromLatin1(sql));
    if (!db.tableExists(QStringLiteral("T115")))
        db.exec(Schema::createStatement(Schema::table(QStringLiteral("T115"))));
    tx.commit();
}

} // namespace

bool TDataModule1::CheckDBVersion(const QString &file, DamageCheckAt check)
{
    // A damaged file is refused before anything writes into it: an import
    // would otherwise store drafts into it and report them saved.
    if (check == DamageCheckAt::Background) {
        DamageCheck::begin(file);
    } else if (const QStringList problems = DamageCheck::problems(file); !problems.isEmpty()) {
        throw DbError(DamageCheck::refusedOpen(file, problems));
    }
    Database db(file);
    const QStringList columns = settingsColumns(db);
    if (!hasColumn(columns, QStringLiteral("PayeeName"))) {
        Prompts::get().information(kNotOurs);
        return false;
    }
    if (layoutVersion(db, columns) < Schema::kLayoutVersion)
        upgradeLayout(db);
    return true;
}

void TDataModule1::requireUndamagedCopySource(const QString &file)
{
    const QStringList problems = DamageCheck::problems(file);
    if (!problems.isEmpty())
        throw DbError(DamageCheck::damaged(file, problems, QStringLiteral("copied"), QString()));
}

bool TDataModule1::needsUpgrade(const QString &file)
{
    Database db(file);
    return layoutVersion(db, settingsColumns(db)) < Schema::kLayoutVersion;
}

void TDataModule1::upgradedCopy(const QString &source, const QString &copy)
{
    {
        Database from(source);
        from.exec(QStringLiteral("vacuum into ?"), { copy });
    }
    Database db(copy);
    if (!hasColumn(settingsColumns(db), QStringLiteral("PayeeName")))
        throw DbError(QStringLiteral("%1 (%2)").arg(kNotOurs, QDir::toNativeSeparators(source)));
    try {
        upgradeLayout(db);
    } catch (const DbError &e) {
        // The private copy means nothing to the user; the file chosen does.
        throw DbError(QString(e.message()).replace(copy, QDir::toNativeSeparators(source)));
    }
}

namespace {
// Accounts made before the list index get it when they are first opened. It
// only speeds up the register, so a file that cannot take it (read-only
// media, a lock held by another program) opens without it.
void addListIndex(const QString &file)
{
    try {
        Database db(file);
        if (!db.select(QStringLiteral("select name from sqlite_master where type='index' and name=?"),
                   { QString::fromLatin1(Schema::kListIndexName) })
                 .isEmpty())
            return;
        db.exec(Schema::listIndexStatement());
    } catch (const QmError &) { }
}

// Accounts made before the tables of issued checks get them when opened. A
// file that cannot take them (read-only media) opens as before; writing a
// print log or a void then creates them or says why it cannot.
void addIssuedTables(const QString &file)
{
    try {
        Database db(file);
        if (Schema::hasAddedTables(db))
            return;
        Database::Transaction tx(db);
        Schema::ensureAddedTables(db);
        tx.commit();
    } catch (const QmError &) { }
}
} // namespace

bool TDataModule1::ChangAccounts(const QString &file, DamageCheckAt check)
{
    // A verdict still to come for the account left behind is of no use now.
    forgetCheck(m_checking);
    m_checking.clear();
    const QString previous = m_file;
    if (m_dsMain->isOpen())
        m_dsMain->close();
    m_reservedCheckNo.clear();
    // Held while the account is open, so that no other running copy replaces
    // or deletes its file meanwhile.
    QString why;
    std::unique_ptr<AccountLock> lock = AccountLock::acquire(file, AccountLock::Kind::Shared, &why);
    if (!lock)
        throw DbError(why);
    // A file that cannot be read throws from here: the previous account stays
    // the open one, its list closed until the register reloads it.
    bool ok = false;
    try {
        ok = CheckDBVersion(file, check);
    } catch (...) {
        if (check == DamageCheckAt::Background)
            forgetCheck(file);
        throw;
    }
    if (check == DamageCheckAt::Background) {
        if (ok)
            m_checking = file;
        else
            forgetCheck(file);
    }
    if (ok) {
        addListIndex(file);
        addIssuedTables(file);
        setOpenAccount(file);
        m_lock = std::move(lock);
    } else if (!previous.isEmpty()) {
        try {
            m_dsMain->open();
        } catch (const QmError &) {
            // The former account is gone too; the list stays empty.
        }
    }
    return ok;
}

void TDataModule1::setOpenAccount(const QString &file)
{
    m_file = file;
    QString name = QFileInfo(file).fileName();
    if (name.endsWith(QLatin1String(".db")))
        name.chop(3);
    m_accountName = file.isEmpty() ? QString() : name;
    m_dsMain->setFile(file);
}

int TDataModule1::FetchMaxCheckNo()
{
    return FetchMaxCheckNo(nullptr);
}

int TDataModule1::FetchMaxCheckNo(const std::function<void(Database &)> &alsoWrite)
{
    if (!hasAccount())
        throw DbError(QStringLiteral("No account is open."));
    Database db(currentFile());
    Database::Transaction tx(db);
    const QString before = m_reservedCheckNo;
    try {
        const int n = FetchMaxCheckNo(db);
        if (alsoWrite)
            alsoWrite(db);
        tx.commit();
        return n;
    } catch (...) {
        m_reservedCheckNo = before;
        throw;
    }
}

int TDataModule1::FetchMaxCheckNo(Database &db)
{
    const Rows rows = db.select(QStringLiteral("select * from T100 where ID=1"));
    const int n = rows.isEmpty() ? 0 : rows.first().integer(QStringLiteral("CurrentCheckNo"));
    db.exec(QStringLiteral("update T100 set CurrentCheckNo=? where ID=1"), { n + 1 });
    m_reservedCheckNo = QString::number(n + 1);
    return n;
}

namespace {
QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names)
        quoted << quoteIdentifier(n);
    return quoted.join(QLatin1Char(','));
}

// What the copy would lose or misread: a table or column this version does
// not know (a file of a newer layout). Thrown before anything is copied.
void requireKnownLayout(Database &destination, const QString &sourceFile)
{
    const QString shown = QDir::toNativeSeparators(sourceFile);
    const auto refuse = [&shown](const QString &what) {
        return DbError(QStringLiteral("%1 holds %2, which this version of Quillmoor does not know (it was written by "
                                      "a newer version?): a copy would lose it, so nothing was copied.")
                           .arg(shown, what));
    };
    const Rows tables = destination.select(QStringLiteral(
        "select name from %1.sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\'")
                                               .arg(kCopySource));
    for (const Row &r : tables) {
        const QString name = r.text(QStringLiteral("name"));
        if (!Schema::isAccountTable(name))
            throw refuse(QStringLiteral("the table %1").arg(name));
    }
    const auto check = [&](const Schema::Table &t, bool optional) {
        const QString table = QString::fromLatin1(t.name);
        const Rows columns = destination.select(
            QStringLiteral("select name from pragma_table_info(?, ?) order by cid"), { table, kCopySource });
        if (columns.isEmpty() && optional)
            return;
        if (columns.isEmpty())
            throw DbError(QStringLiteral("%1 is no whole account file: it lacks the table %2. Nothing was copied.")
                              .arg(shown, table));
        for (const Row &r : columns) {
            const QString c = r.text(QStringLiteral("name"));
            bool known = false;
            for (const Schema::Column &k : t.columns)
                known = known || c.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0;
            for (const char *k : t.retired)
                known = known || c.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
            if (!known)
                throw refuse(QStringLiteral("the column %1 in its table %2").arg(c, table));
        }
    };
    for (const Schema::Table &t : Schema::tables())
        check(t, false);
    // Older files lack the tables of issued checks.
    for (const Schema::Table &t : Schema::addedTables())
        check(t, true);
}
} // namespace

void TDataModule1::CopyCurrentData(const QString &sourceFile, const QString &destinationFile)
{
    {
        // Read once on its own first: attaching a missing file would create
        // it, and a file that is no database is then named as the culprit
        // rather than the destination it is attached to.
        Database source(sourceFile);
        // Its rows would arrive without the version and suffixes the upgrade gives them.
        if (!hasColumn(settingsColumns(source), QStringLiteral("DBVersion")))
            throw DbError(QStringLiteral("%1 is of an older layout and must be upgraded before it is copied.")
                              .arg(QDir::toNativeSeparators(sourceFile)));
    }
    Database destination(destinationFile);
    // The copy runs inside SQLite: one statement a table instead of a round
    // trip a row.
    destination.exec(QStringLiteral("attach database ? as ") + kCopySource, { sourceFile });
    {
        // All tables or none: a backup that stops halfway must not pass for a copy.
        Database::Transaction tx(destination);
        requireKnownLayout(destination, sourceFile);
        for (const Schema::Table &t : Schema::tables())
            CopyOneTable(destination, QString::fromLatin1(t.name));
        // A file from before the tables of issued checks has none to give.
        for (const Schema::Table &t : Schema::addedTables()) {
            const QString table = QString::fromLatin1(t.name);
            if (!destination.select(QStringLiteral("select name from pragma_table_info(?, ?)"), { table, kCopySource })
                     .isEmpty())
                CopyOneTable(destination, table);
        }
        tx.commit();
    }
    destination.exec(QStringLiteral("detach database ") + kCopySource);
}

void TDataModule1::CopyOneTable(Database &destination, const QString &table)
{
    const QStringList destColumns = destination.tableColumns(table);
    if (destColumns.isEmpty())
        throw DbError(QStringLiteral("no such table: %1 (in %2)").arg(table, destination.file()));
    const Rows sourceInfo = destination.select(
        QStringLiteral("select name from pragma_table_info(?, ?) order by cid"), { table, kCopySource });
    if (sourceInfo.isEmpty())
        throw DbError(QStringLiteral("no such table: %1 (in the copied file)").arg(table));
    QStringList sourceColumns;
    for (const Row &r : sourceInfo)
        sourceColumns << r.text(QStringLiteral("name"));
    const QString target = quoteIdentifier(table);
    const QString source = kCopySource + QLatin1Char('.') + quoteIdentifier(table);
    if (sourceColumns.join(QLatin1Char('\n')).compare(destColumns.join(QLatin1Char('\n')), Qt::CaseInsensitive) == 0) {
        // The same columns in the same order: SQLite then moves whole pages
        // into an empty table.
        destination.exec(QStringLiteral("insert into main.%1 select * from %2").arg(target, source));
        return;
    }
    // By the destination's columns: the source's other columns (BankAccountNoSuf
    // of an upgraded file, whose values live on in BankAccountNoPost) stay behind.
    QStringList into;
    QStringList from;
    for (const QString &c : destColumns) {
        for (const QString &s : std::as_const(sourceColumns)) {
            if (s.compare(c, Qt::CaseInsensitive) == 0) {
                into << c;
                from << s;
                break;
            }
        }
    }
    if (into.isEmpty())
        return;
    destination.exec(QStringLiteral("insert into main.%1 (%2) select %3 from %4")
                         .arg(target, quotedList(into), quotedList(from), source));
}

void TDataModule1::InitFldData(const QString &file)
{
    Database db(file);
    Database::Transaction tx(db);
    db.exec(QStringLiteral("delete from T200"));
    const QString insert = QStringLiteral(
        "insert into T200 (ID, FldName, FldText, FldFontName, FldFontSize, FldFontType, FldType, LnThick, "
        "XPos, YPos, XEndPos, YEndPos, Display, NotForPreprint) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const Defaults::Field &f : Defaults::layoutFields()) {
        db.exec(insert,
            { int(f.role), QString::fromLatin1(f.name), f.text, f.fontName, f.fontSize, f.fontType,
                QString::fromLatin1(f.type), f.lineThick, QString::number(f.x), QString::number(f.y),
                QString::number(f.xEnd), QString::number(f.yEnd), f.display, f.notForPreprint });
    }
    tx.commit();
}

void TDataModule1::InitBankData(const QString &file)
{
    Database db(file);
    Database::Transaction tx(db);
    db.exec(QStringLiteral("delete from T100"));
    QStringList columns;
    QVariantList values;
    for (const Defaults::Setting &s : Defaults::settingsRow()) {
        columns << QString::fromLatin1(s.column);
        values << s.value;
    }
    db.exec(Database::insertStatement(QStringLiteral("T100"), columns), values);
    tx.commit();
}

QString TDataModule1::dsMainCheckDateGetText(const QString &stored)
{
    return Formats::showStoredDate(stored);
}
