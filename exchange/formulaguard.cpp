/*
 * Tests whether a text begins like a formula once its leading apostrophes are passed over, and
 * takes one apostrophe off only when that test holds.
 */
#include "exchange/formulaguard.h"

namespace FormulaGuard {

namespace {
template<typename Char> bool startsFormula(Char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}
} // namespace

bool needed(QStringView text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('\''))
            return startsFormula(c.unicode());
    }
    return false;
}

bool needed(QByteArrayView utf8)
{
    for (const char c : utf8) {
        if (c != '\'')
            return startsFormula(c);
    }
    return false;
}

QString removeGuard(const QString &cell)
{
    // '=1 becomes =1 and ''=1 becomes '=1, but 'tis keeps its apostrophe.
    if (!cell.startsWith(QLatin1Char('\'')) || !needed(QStringView(cell).mid(1)))
        return cell;
    return cell.mid(1);
}

} // namespace FormulaGuard
