#include "render/face/micrlabel.h"

#include "core/errors.h"
#include "fonts/micrfont.h"

MicrLabel::MicrLabel(QWidget *parent)
    : MicrLabel(QString(), parent)
{ }

MicrLabel::MicrLabel(const QString &text, QWidget *parent)
    : FittingLabel(parent)
{
    setFitting(false);
    QString family = kMicrFamily;
    try {
        family = registerMicrFont();
    } catch (const QmError &) {
        // Start-up has already told the user; the family name still selects
        // the font should it be installed on the system.
    }
    QFont f(family);
    f.setPointSize(11);
    f.setStyleStrategy(QFont::NoFontMerging);
    setFont(f);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMicrText(text);
}

void MicrLabel::setPointSize(int points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    adjustSize();
}

void MicrLabel::setMicrText(const QString &text)
{
    setText(text);
    adjustSize();
}
