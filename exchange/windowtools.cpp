/*
 * Names controls, pins dialogs to the size of their layout and centres windows on their screen.
 */
#include "exchange/windowtools.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

namespace WindowTools {

void nameControl(QWidget *w, const char *objectName, const QString &accessibleName)
{
    const QString name = QString::fromLatin1(objectName);
    w->setObjectName(name);
    w->setAccessibleDescription(name);
    w->setAccessibleName(accessibleName);
}

// Call it once the layout is set; without one, just the size grip is removed.
void fixSize(QDialog *dialog)
{
    if (dialog->layout())
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog->setSizeGripEnabled(false);
}

void centreOnScreen(QWidget *w)
{
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centres the frame in the area that panels leave free: a 400x200 frame in 1920x1040 goes to
    // 760,420.
    QRect frame = w->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    w->move(frame.topLeft());
}

} // namespace WindowTools
