/*
 * Reads and files the payers of T114 and the payees of T113. The lookup functions take a file name
 * and open it themselves, while filePayer() and filePayee() work on the caller's open database, so
 * that several entries can be filed in one transaction. Filing first looks for the name, then
 * updates or inserts. The payer's detail columns come from one table of names and members, used
 * for reading and writing alike.
 */
#include "store/addressbooks.h"

#include "store/database.h"

#include <QList>
#include <QVariantList>

namespace {

// Ties a column name to the Payer member that holds it, so one loop can copy all the details in
// either direction.
struct PayerColumn
{
    const char *name;
    QString Payer::*member;
};

// The detail columns in the order the book is written.
const QList<PayerColumn> &payerDetails()
{
    // PayerName is missing on purpose: it is the key and is bound separately. A new detail column
    // needs only a line here and a member in Payer.
    static const QList<PayerColumn> columns = {
        { "PayerAddr1", &Payer::PayerAddr1 },
        { "PayerAddr2", &Payer::PayerAddr2 },
        { "PayerAddr3", &Payer::PayerAddr3 },
        { "BankName", &Payer::BankName },
        { "BankInfo1", &Payer::BankInfo1 },
        { "BankInfo2", &Payer::BankInfo2 },
        { "BankInfo3", &Payer::BankInfo3 },
        { "TransitCode", &Payer::TransitCode },
        { "BankRouteNo", &Payer::BankRouteNo },
        { "BankAccountNo", &Payer::BankAccountNo },
        { "BankAccountNoPre", &Payer::BankAccountNoPre },
        { "BankAccountNoPost", &Payer::BankAccountNoPost },
    };
    return columns;
}

// The name must be a column that the given sql selects. Names stored twice are returned twice.
QStringList column(const QString &file, const QString &sql, const QString &name)
{
    Database db(file);
    QStringList out;
    for (const Row &r : db.select(sql))
        out << r.text(name);
    return out;
}

// Looks through the caller's connection, so an entry filed earlier in the same open transaction is
// already found.
bool hasPayer(Database &db, const QString &name)
{
    return !db.select(QStringLiteral("select * from T114 where PayerName=?"), { name }).isEmpty();
}

bool hasPayee(Database &db, const QString &payTo)
{
    return !db.select(QStringLiteral("select * from T113 where Payee=?"), { payTo }).isEmpty();
}

} // namespace

namespace AddressBooks {

QStringList payerNames(const QString &file)
{
    return column(file, QStringLiteral("select PayerName from T114 order by rowid"), QStringLiteral("PayerName"));
}

QStringList payeeNames(const QString &file)
{
    return column(file, QStringLiteral("select Payee from T113 order by rowid"), QStringLiteral("Payee"));
}

std::optional<Payer> findPayer(const QString &file, const QString &name)
{
    Database db(file);
    // When several entries carry the name, the first row returned is used.
    const Rows rows = db.select(QStringLiteral("select * from T114 where PayerName=?"), { name });
    if (rows.isEmpty())
        return std::nullopt;
    Payer p;
    p.PayerName = rows.first().text(QStringLiteral("PayerName"));
    for (const PayerColumn &c : payerDetails())
        p.*(c.member) = rows.first().text(QLatin1String(c.name));
    return p;
}

std::optional<Payee> findPayee(const QString &file, const QString &payTo)
{
    Database db(file);
    const Rows rows = db.select(QStringLiteral("select * from T113 where Payee=?"), { payTo });
    if (rows.isEmpty())
        return std::nullopt;
    const Row &r = rows.first();
    // The values are assigned by position, so their order must follow the members of Payee.
    return Payee { r.text(QStringLiteral("Payee")), r.text(QStringLiteral("PayeeAddress1")),
        r.text(QStringLiteral("PayeeAddress2")), r.text(QStringLiteral("PayeeAddress3")),
        r.text(QStringLiteral("PayeeAddress4")) };
}

void filePayer(Database &db, const Payer &p)
{
    QStringList names;
    QVariantList values;
    for (const PayerColumn &c : payerDetails()) {
        names << QLatin1String(c.name);
        values << p.*(c.member);
    }
    if (hasPayer(db, p.PayerName)) {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral("=?");
        // For the update the name goes last, after the 12 details, to match "where PayerName=?";
        // for the insert below, name and value are both put in front instead.
        values << p.PayerName;
        db.exec(QStringLiteral("update T114 set %1 where PayerName=?").arg(sets.join(QLatin1Char(','))), values);
        return;
    }
    names.prepend(QStringLiteral("PayerName"));
    values.prepend(p.PayerName);
    db.exec(Database::insertStatement(QStringLiteral("T114"), names), values);
}

void filePayee(Database &db, const Payee &p)
{
    if (hasPayee(db, p.Payee)) {
        // The pay-to text is bound last here, for the where clause, but first in the insert below.
        db.exec(QStringLiteral("update T113 set PayeeAddress1=?,PayeeAddress2=?,PayeeAddress3=?,PayeeAddress4=? "
                               "where Payee=?"),
            { p.PayeeAddress1, p.PayeeAddress2, p.PayeeAddress3, p.PayeeAddress4, p.Payee });
        return;
    }
    db.exec(QStringLiteral("insert into T113 (Payee,PayeeAddress1,PayeeAddress2,PayeeAddress3,PayeeAddress4) "
                           "values (?,?,?,?,?)"),
        { p.Payee, p.PayeeAddress1, p.PayeeAddress2, p.PayeeAddress3, p.PayeeAddress4 });
}

} // namespace AddressBooks
