/*
 * Lists, adds and renames the categories in T111, opening the account file for each call; the
 * rowid order used by list() is what gives a category its position.
 */
#include "store/categories.h"

#include "core/formats.h"
#include "store/database.h"

namespace Categories {

QList<Category> list(const QString &file)
{
    Database db(file);
    QList<Category> out;
    for (const Row &r : db.select(QStringLiteral("select ID, Field1 from T111 order by rowid")))
        out.append(Category { r.value(QStringLiteral("ID")), r.text(QStringLiteral("Field1")) });
    return out;
}

qint64 add(const QString &file, const QString &text)
{
    Database db(file);
    Database::Transaction tx(db);
    // In an empty table max(Id) is null, so the text is empty and the ID becomes 1; with a largest
    // ID of 7 it becomes 8. The transaction holds this read and the insert together.
    const Rows next = db.select(QStringLiteral("select max(Id)+1 as id from T111 "));
    const QString nextText = next.isEmpty() ? QString() : next.first().text(QStringLiteral("id"));
    const qint64 id = nextText.isEmpty() ? 1 : static_cast<qint64>(Formats::toDouble(nextText));
    db.exec(QStringLiteral("insert into T111 (ID, Field1) values(?,?)"), { id, text });
    tx.commit();
    return id;
}

void rename(const QString &file, const QVariant &id, const QString &text)
{
    Database db(file);
    db.exec(QStringLiteral("update T111 set Field1=? where ID=?"), { text, id });
}

} // namespace Categories
