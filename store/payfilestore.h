#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Database;

// The row a positive-pay record comes from: in the print log, or among the voids.
struct PayFileSource
{
    bool isVoid = false;
    qint64 row = 0;
};

// One record of a positive-pay file as the account holds it: an issued check
// (its last print) or a void.
struct PayFileRecord
{
    bool isVoid = false;
    qint64 row = 0; // its row in the print log or among the voids
    qint64 checkId = 0;
    QString checkNo;
    double amount = 0;
    QString payableTo;
    QString checkDate; // stored "YYYYMMDD"
    QString routingNo;
    QString accountNo; // as in the MICR line
    bool sent = false; // an earlier file told the bank of it

    PayFileSource source() const { return { isVoid, row }; }
};

// What positive-pay files read and write in the account: the records of a
// range of check dates, the marks of records sent, and the stored templates.
namespace PayFileStore {

// The statement that selects the records (bound values: the first and last
// check date, "YYYYMMDD"): issued checks, one per draft from its last print,
// unless the draft is void; and voids. Ordered by routing, account and check
// number. With includeSent false, records an earlier file carried are left
// out: an issue is sent when a file carried the same routing, account, check
// number and amount; a void when a file carried a void of that check number.
QString selectionSql(bool includeSent);

// Hands the records of check dates from..to to `each`, in order, on the
// caller's connection (inside its transaction). A file without the tables
// of issued checks has none.
void scan(Database &db, const QDate &from, const QDate &to, bool includeSent,
    const std::function<void(const PayFileRecord &)> &each);

// Notes that a file carried the records of these rows; inside the caller's
// transaction, the one that read them.
void markSent(Database &db, const QList<PayFileSource> &sources, const QString &fileName, const QDateTime &when);

// Stored templates: their names, sorted without regard to case.
QStringList templateNames(const QString &file);
// A stored template's definition (JSON); empty when there is none of that name.
QByteArray loadTemplate(const QString &file, const QString &name);
// Stores a definition under a name. A name in use (in any letter case) is
// replaced only when `replace`, else QmError. Throws DbError.
void saveTemplate(const QString &file, const QString &name, const QByteArray &definition, bool replace);
// Renames and stores in one step (the editor's save of a renamed template).
void replaceTemplate(const QString &file, const QString &oldName, const QString &name, const QByteArray &definition);
// Removes a template; false when there was none of that name.
bool removeTemplate(const QString &file, const QString &name);

} // namespace PayFileStore
