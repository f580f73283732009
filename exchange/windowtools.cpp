/*
 * Gives dialogs their common behaviour: named controls, a fixed size, a centred position and the
 * choice of a file to save to. The functions keep no state between calls. saveTarget only settles
 * on a path, asking through Prompts, and leaves the writing to its caller.
 */
#include "exchange/windowtools.h"

#include "core/prompts.h"
#include "exchange/accountcopy.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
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
    QRect frame = w->frameGeometry();
    // move() places the corner of the frame, so it is the frame that is centred, not the area
    // inside it.
    frame.moveCenter(screen->availableGeometry().center());
    w->move(frame.topLeft());
}

QString saveTarget(const QString &title, const QString &proposed, const QString &filter, const QString &suffix,
    const QString &accountFile)
{
    QString path = Prompts::get().saveFileName(title, proposed, filter);
    if (path.isEmpty())
        return QString();
    // Done before the checks below, so that they see the final name: "bank" becomes "bank.csv",
    // while "bank.dat" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    if (!accountFile.isEmpty() && AccountCopy::sameFile(path, accountFile)) {
        Prompts::get().information(QStringLiteral("%1 is the file of the open account. Choose another file.")
                                       .arg(QDir::toNativeSeparators(path)));
        return QString();
    }
    const QFileInfo existing(path);
    // exists() follows a link, so isSymLink() is needed to ask about a link whose target is gone.
    // A folder gets no question.
    if ((existing.exists() || existing.isSymLink()) && !existing.isDir()
        && !Prompts::get().confirm(
            QStringLiteral("Confirmation save"), QStringLiteral("The file already exist, are you sure replace?")))
        return QString();
    return path;
}

} // namespace WindowTools
