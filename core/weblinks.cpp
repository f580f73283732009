/*
 * Holds the table of web pages and looks up addresses and captions in it. url() and caption()
 * search all() by page, and open() passes the address found to the installed Prompts, falling back
 * to a message that shows it.
 */
#include "core/weblinks.h"

#include "core/prompts.h"

namespace WebLinks {

namespace {

// The path is appended straight after the slash of the base address, so it starts without one.
Link link(Page page, const char *caption, const char *path)
{
    return Link { page, QString::fromUtf8(caption),
        QUrl(QStringLiteral("https://quillmoor.example/") + QLatin1String(path)) };
}

} // namespace

const QList<Link> &all()
{
    // Built on the first call and kept, so the returned reference stays valid. Captions may repeat
    // ("Help" stands twice); only the page identifies a row.
    static const QList<Link> links = {
        link(Page::Help, "Quillmoor Help", "help/faq"),
        link(Page::PrintingHelp, "Help", "help/printing"),
        link(Page::OrderChecks, "Order Checks", "order/check-paper"),
        link(Page::SpecialOrders, "Special Orders", "order/special-offers"),
        link(Page::ProductToner, "MICR Toner Cartridges", "products/micr-toner"),
        link(Page::ProductEnvelopes, "Double Window Envelopes", "products/envelopes"),
        link(Page::ProductDepositSlips, "Deposit Slips", "products/deposit-slips"),
        link(Page::ProductBlankStock, "Blank Check Stock", "products/blank-check-stock"),
        link(Page::Backups, "Help", "help/backups"),
    };
    return links;
}

QUrl url(Page page)
{
    for (const Link &l : all()) {
        if (l.page == page)
            return l.url;
    }
    // A Page without a row gives an empty address here and an empty text in caption(), so a new
    // enumerator needs a row in all().
    return QUrl();
}

QString caption(Page page)
{
    for (const Link &l : all()) {
        if (l.page == page)
            return l.caption;
    }
    return QString();
}

QList<Page> products()
{
    return { Page::ProductToner, Page::ProductEnvelopes, Page::ProductDepositSlips, Page::ProductBlankStock };
}

bool open(Page page)
{
    const QUrl address = url(page);
    if (Prompts::get().openUrl(address))
        return true;
    // The address stays at hand for the user to copy into a browser.
    Prompts::get().information(
        QStringLiteral("The web page could not be opened in a browser. Its address is:\n") + address.toString());
    return false;
}

} // namespace WebLinks
