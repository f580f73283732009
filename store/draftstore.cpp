#include "store/draftstore.h"

#include "core/formats.h"
#include "store/database.h"

#include <QStringList>
#include <QVariantList>

namespace {

using Member = QString Draft::*;
struct Column
{
    const char *name;
    Member member;
};

// The columns a save writes, in the order of the insert; the update names the
// same columns with the account number last.
const QList<Column> &insertColumns()
{
    static const QList<Column> columns = {
        { "CheckNo", &Draft::CheckNo },
        { "PayableTo", &Draft::PayableTo },
        { "CheckDate", &Draft::CheckDate },
        { "Amount", &Draft::Amount },
        { "Memo", &Draft::Memo },
        { "Note1", &Draft::Note1 },
        { "Note2", &Draft::Note2 },
        { "AddDate", &Draft::AddDate },
        { "PayeeName", &Draft::PayeeName },
        { "PayeeAddress1", &Draft::PayeeAddress1 },
        { "PayeeAddress2", &Draft::PayeeAddress2 },
        { "PayeeAddress3", &Draft::PayeeAddress3 },
        { "ExField2", &Draft::ExField2 },
        { "checked", nullptr },
        { "PayerName", &Draft::PayerName },
        { "PayerAddr1", &Draft::PayerAddr1 },
        { "PayerAddr2", &Draft::PayerAddr2 },
        { "PayerAddr3", &Draft::PayerAddr3 },
        { "BankName", &Draft::BankName },
        { "BankInfo1", &Draft::BankInfo1 },
        { "BankInfo2", &Draft::BankInfo2 },
        { "BankInfo3", &Draft::BankInfo3 },
        { "TransitCode", &Draft::TransitCode },
        { "BankRouteNo", &Draft::BankRouteNo },
        { "BankAccountNo", &Draft::BankAccountNo },
        { "BankAccountNoPre", &Draft::BankAccountNoPre },
        { "BankAccountNoPost", &Draft::BankAccountNoPost },
    };
    return columns;
}

const QList<Column> &updateColumns()
{
    static const QList<Column> columns = [] {
        QList<Column> c = insertColumns();
        // BankAccountNo goes after the prefix and the suffix.
        const Column account = c.takeAt(c.size() - 3);
        c.append(account);
        return c;
    }();
    return columns;
}

// Every text goes in as text, as typed; the tick state is the number 0.
QVariant valueOf(const Draft &d, const Column &c)
{
    if (!c.member)
        return 0;
    return d.*(c.member);
}

} // namespace

namespace DraftStore {

EditorDefaults readEditorDefaults(const QString &file)
{
    Database db(file);
    const Rows rows = db.select(QStringLiteral("select * from T100"));
    EditorDefaults out;
    if (rows.isEmpty())
        return out;
    const Row &r = rows.first();
    out.PayableTo = r.text(QStringLiteral("PayableTo"));
    out.PayeeName = r.text(QStringLiteral("PayeeName"));
    out.PayeeAddr1 = r.text(QStringLiteral("PayeeAddr1"));
    out.PayeeAddr2 = r.text(QStringLiteral("PayeeAddr2"));
    out.PayeeAddr3 = r.text(QStringLiteral("PayeeAddr3"));
    out.BankAccountNoPre = r.text(QStringLiteral("BankAccountNoPre"));
    out.BankAccountNoPost = r.text(QStringLiteral("BankAccountNoPost"));
    out.Signature = r.text(QStringLiteral("Signature"));
    out.CurrentCheckNo = r.text(QStringLiteral("CurrentCheckNo"));
    return out;
}

std::optional<Draft> loadDraft(const QString &file, const QString &checkId)
{
    Database db(file);
    const Rows rows = db.select(QStringLiteral("select * from T104 where CheckID=?"), { checkId });
    if (rows.isEmpty())
        return std::nullopt;
    const Row &r = rows.first();
    Draft d;
    for (const Column &c : insertColumns()) {
        if (c.member)
            d.*(c.member) = r.text(QLatin1String(c.name));
    }
    d.Amount = Formats::amount(r.number(QStringLiteral("Amount")));
    return d;
}

qint64 insertDraft(Database &db, const Draft &d)
{
    const Rows next = db.select(QStringLiteral("select max(CheckID)+1  as  CheckID from T104"));
    const QString text = next.isEmpty() ? QString() : next.first().text(QStringLiteral("CheckID"));
    const qint64 checkId = text.isEmpty() ? 1 : static_cast<qint64>(Formats::toDouble(text));

    QStringList names { QStringLiteral("CheckID") };
    QVariantList values { checkId };
    for (const Column &c : insertColumns()) {
        names << QLatin1String(c.name);
        values << valueOf(d, c);
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("insert into T104 (%1) values (%2)")
                .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        values);
    return checkId;
}

void updateDraft(Database &db, const QString &checkId, const Draft &d)
{
    QStringList sets;
    QVariantList values;
    for (const Column &c : updateColumns()) {
        sets << QLatin1String(c.name) + QStringLiteral("=?");
        values << valueOf(d, c);
    }
    values << checkId;
    db.exec(QStringLiteral("update T104 set %1 where CheckID=?").arg(sets.join(QLatin1Char(','))), values);
}

} // namespace DraftStore
