#include "store/datamodule.h"

#include "core/errors.h"
#include "core/fileaside.h"
#include "core/formats.h"
#include "core/prompts.h"
#include "store/accountnames.h"
#include "store/database.h"
#include "store/defaults.h"
#include "store/schema.h"
#include "store/settingsfile.h"

#include <QFileInfo>
#include <QSet>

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

void TDataModule1::DataModuleCreate()
{
    const QString name = ReadXMLDate(QStringLiteral("DefaultDatabase"));
    // A name that leads out of the database folder opens nothing and creates nothing.
    const QString problem = AccountNames::problem(name);
    if (!problem.isEmpty())
        throw SettingsError(QStringLiteral("DefaultDatabase in the settings file %1: %2 No account is open.")
                                .arg(SettingsFile::path(), problem));
    const QString file = accountFile(name);
    if (!QFileInfo::exists(file))
        createAccountFile(file);
    ChangAccounts(file);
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
} // namespace

bool TDataModule1::CheckDBVersion(const QString &file)
{
    Database db(file);
    const QStringList columns = settingsColumns(db);
    if (!hasColumn(columns, QStringLiteral("PayeeName"))) {
        Prompts::get().information(kNotOurs);
        return false;
    }
    if (layoutVersion(db, columns) >= 2)
        return true;
    // All steps or none: a file that fails halfway would otherwise carry
    // version 2 without the columns that version promises. The version is
    // read again under the write lock: another process may have upgraded the
    // file while this one waited for it.
    Database::Transaction tx(db);
    if (layoutVersion(db, settingsColumns(db)) >= 2)
        return true;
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
    return true;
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

bool TDataModule1::ChangAccounts(const QString &file)
{
    const QString previous = m_file;
    if (m_dsMain->isOpen())
        m_dsMain->close();
    m_reservedCheckNo.clear();
    // A file that cannot be read throws from here: the previous account stays
    // the open one, its list closed until the register reloads it.
    const bool ok = CheckDBVersion(file);
    if (ok) {
        addListIndex(file);
        addIssuedTables(file);
        setOpenAccount(file);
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

void TDataModule1::CopyCurrentData(const QString &sourceFile, const QString &destinationFile)
{
    {
        // Read once on its own first: attaching a missing file would create
        // it, and a file that is no database is then named as the culprit
        // rather than the destination it is attached to.
        Database source(sourceFile);
        source.tableExists(QStringLiteral("T100"));
    }
    Database destination(destinationFile);
    // The copy runs inside SQLite: one statement a table instead of a round
    // trip a row.
    destination.exec(QStringLiteral("attach database ? as ") + kCopySource, { sourceFile });
    {
        // All tables or none: a backup that stops halfway must not pass for a copy.
        Database::Transaction tx(destination);
        QStringList added;
        for (const Schema::Table &t : Schema::addedTables())
            added << QString::fromLatin1(t.name);
        for (const QString &table : Schema::copyOrder()) {
            // A file from before the tables of issued checks has none to give.
            if (added.contains(table)
                && destination
                       .select(QStringLiteral("select name from pragma_table_info(?, ?)"), { table, kCopySource })
                       .isEmpty())
                continue;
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
    const QSet<QString> wanted(destColumns.cbegin(), destColumns.cend());
    // Columns the destination lacks (BankAccountNoSuf of an upgraded file) are
    // left behind; their values already live in BankAccountNoPost.
    QStringList columns;
    for (const Row &r : sourceInfo) {
        const QString c = r.text(QStringLiteral("name"));
        if (wanted.contains(c))
            columns << c;
    }
    if (columns.isEmpty())
        return;
    const QString target = quoteIdentifier(table);
    const QString source = kCopySource + QLatin1Char('.') + quoteIdentifier(table);
    if (columns == destColumns) {
        // Same columns in the same order: SQLite then moves whole pages into
        // an empty table.
        destination.exec(QStringLiteral("insert into main.%1 select * from %2").arg(target, source));
        return;
    }
    QStringList quoted;
    for (const QString &c : std::as_const(columns))
        quoted << quoteIdentifier(c);
    const QString list = quoted.join(QLatin1Char(','));
    destination.exec(QStringLiteral("insert into main.%1 (%2) select %2 from %3").arg(target, list, source));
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
