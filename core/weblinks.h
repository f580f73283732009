#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The maker's web pages, in one table. The addresses are placeholders under
// one domain until the real pages exist; change them here only.
namespace WebLinks {

enum class Page
{
    Help, // frequently asked questions
    PrintingHelp, // the print preview's help
    OrderChecks, // ordering check paper
    SpecialOrders, // special offers
    ProductToner,
    ProductEnvelopes,
    ProductDepositSlips,
    ProductBlankStock,
    Backups, // backing up and restoring accounts
};

struct Link
{
    Page page;
    QString caption; // the menu entry that opens it, where there is one
    QUrl url;
};

const QList<Link> &all();
QUrl url(Page page);
QString caption(Page page);

// The four product entries of the "Order Checks" menu, in menu order.
QList<Page> products();

// Opens the page in the system browser through the prompt interface; when
// no browser opens it, tells the user its address.
bool open(Page page);

} // namespace WebLinks
