/*
 * Builds a modal dialog from the About texts, with one label per text and an OK button. The
 * constructor creates the controls, fills the layout and only then fixes the size; run() shows the
 * dialog and blocks until it is closed, and showEvent() centres it when it appears.
 */
#include "exchange/aboutfrm.h"

#include "exchange/about.h"
#include "exchange/windowtools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel *label(QWidget *parent, const char *objectName, const QString &text)
{
    auto *l = new QLabel(text, parent);
    // Plain text keeps Qt from taking a text that contains angle brackets for rich text and
    // interpreting it as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    WindowTools::nameControl(l, objectName, text);
    return l;
}
} // namespace

TAboutFrm::TAboutFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("About Quillmoor"));
    QLabel *name = label(this, "lblProgram", About::programName());
    QFont big = name->font();
    // Scaled from the label's own font, so the heading follows the system font size: 10 points
    // become 18.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    QLabel *version = label(this, "lblVersion", QStringLiteral("Version ") + About::version());
    QLabel *summary = label(this, "lblSummary", About::summary());
    QLabel *licence = label(this, "lblLicence", About::licence());
    QLabel *font = label(this, "lblFont", About::fontOrigin());
    // A word-wrapping label has no natural line length; the fixed width settles where these three
    // long texts break and so how tall they get.
    for (QLabel *l : { summary, licence, font })
        l->setFixedWidth(400);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    WindowTools::nameControl(ok, "btnOK", ok->text());
    ok->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addSpacing(6);
    layout->addWidget(summary);
    layout->addWidget(licence);
    layout->addWidget(font);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    WindowTools::fixSize(this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int TAboutFrm::run(QWidget *owner)
{
    TAboutFrm frm(owner);
    return frm.exec();
}

void TAboutFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowTools::centreOnScreen(this);
}
