/*
 * Asks for one line of text in a small modal dialog. The caller may preset it with setText, runs
 * exec, and reads text only when the result is Accepted; the dialog itself stores nothing and
 * checks nothing.
 */
#include "register/categoryinputfrm.h"

#include <QLineEdit>
#include <QPushButton>

TCategoryInputFrm::TCategoryInputFrm(QWidget *parent)
    : QDialog(parent)
    , Edit1(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CategoryInputFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Category Input"));
    setFixedSize(329, 94);

    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleDescription(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Category"));
    Edit1->setGeometry(12, 14, 305, 24);

    auto *btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setAccessibleDescription(QStringLiteral("btnSave"));
    btnSave->setAccessibleName(QStringLiteral("Save"));
    btnSave->setGeometry(143, 54, 84, 28);
    // Enter in the edit box therefore saves.
    btnSave->setDefault(true);

    auto *btnCancle = new QPushButton(QStringLiteral("Cancle"), this);
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    btnCancle->setAccessibleDescription(QStringLiteral("btnCancle"));
    btnCancle->setAccessibleName(QStringLiteral("Cancle"));
    btnCancle->setGeometry(233, 54, 84, 28);
    // Without this the button could take over the default role when it has the focus.
    btnCancle->setAutoDefault(false);

    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancle, &QPushButton::clicked, this, [this] { btnCancleClick(); });
}

QString TCategoryInputFrm::text() const
{
    // Returned just as typed: blanks at the ends and an empty text reach the caller.
    return Edit1->text();
}

void TCategoryInputFrm::setText(const QString &text)
{
    Edit1->setText(text);
    // With the old text selected, the first typed character replaces it.
    Edit1->selectAll();
}

void TCategoryInputFrm::btnCancleClick()
{
    reject();
}
