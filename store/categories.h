#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One row of T111: a category's identifier and its text.
struct Category
{
    QVariant id;
    QString text;
};

// Drafts refer to a category by its position in stored order (0 is
// "Unspecified"), so categories are only ever added or renamed.
namespace Categories {

// The categories in stored order.
QList<Category> list(const QString &file);

// Adds a category with ID one more than the largest (1 in an empty table)
// and returns that ID.
qint64 add(const QString &file, const QString &text);

// Renames the category whose ID is id; its position stays.
void rename(const QString &file, const QVariant &id, const QString &text);

} // namespace Categories
