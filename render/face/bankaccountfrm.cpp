/*
 * Builds a fixed-size modal dialog that explains, with two texts and a drawn example, how to type
 * the characters around an account number. The constructor stacks its controls from top to bottom,
 * and a control's position comes from the bottom edge of the one above it, so their order of
 * creation matters. The dialog lives on the stack of the static entry function, which blocks until
 * the user closes it.
 */
#include "render/face/bankaccountfrm.h"

#include "render/face/accountillustration.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

QLabel *wrappedLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleDescription(QLatin1String(name));
    l->setAccessibleName(text);
    l->setWordWrap(true);
    l->setGeometry(geometry);
    return l;
}

} // namespace

TfrmBankAccount::TfrmBankAccount(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBankAccount"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("About Bank Account"));

    // Laid out at 488 x 357; a wider interface font that needs more lines for
    // the texts pushes what follows down and the window grows with it.
    auto *Label1 = wrappedLabel(this, "Label1",
        QStringLiteral("Some banks requires special characters before, behind or around bank account number. You can "
                       "enter the character by using the MICR equivalent."),
        QRect(12, 8, 464, 40));
    Label1->setFixedHeight(std::max(40, Label1->heightForWidth(464)));
    // QRect::bottom() is top + height - 1: an unstretched Label1 ends at 8 + 40 - 1 = 47, and 47 +
    // 3 gives the same 50 as the floor.
    const int y2 = std::max(50, Label1->geometry().bottom() + 3);
    auto *Label2 = wrappedLabel(this, "Label2",
        QStringLiteral("You can enter space before account number if needed here."), QRect(12, y2, 464, 20));
    Label2->setFixedHeight(std::max(20, Label2->heightForWidth(464)));

    auto *picture = new AccountIllustration(this);
    picture->setGeometry(12, std::max(76, Label2->geometry().bottom() + 7), 464, 228);

    auto *BitBtn1 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleDescription(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("Close"));
    BitBtn1->setGeometry(390, picture->geometry().bottom() + 13, 86, 30);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // With nothing stretched the picture ends at 76 + 228 - 1 = 303, the button runs from 316 to
    // 345, and 345 + 12 is again 357.
    setFixedSize(488, std::max(357, BitBtn1->geometry().bottom() + 12));

    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmBankAccount::run(QWidget *owner)
{
    TfrmBankAccount frm(owner);
    frm.exec();
}

void TfrmBankAccount::BitBtn1Click()
{
    close();
}
