#include "app/widgetprompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QWidget *owner()
{
    return QApplication::activeWindow();
}

QString caption(const QString &given)
{
    return given.isEmpty() ? QStringLiteral("Quillmoor") : given;
}

// A message whose text the user can select and copy (a file name, a web address).
void message(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, owner());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}
} // namespace

void WidgetPrompts::information(const QString &text, const QString &title)
{
    message(QMessageBox::Information, caption(title), text);
}

void WidgetPrompts::error(const QString &text)
{
    message(QMessageBox::Critical, caption(QString()), text);
}

bool WidgetPrompts::confirm(const QString &title, const QString &text)
{
    return QMessageBox::question(owner(), caption(title), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString WidgetPrompts::openFileName(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, dir, filter);
}

QString WidgetPrompts::saveFileName(const QString &title, const QString &dir, const QString &filter)
{
    // The program asks itself about an existing file (and refuses some before
    // asking), so the dialog must not ask as well.
    return QFileDialog::getSaveFileName(owner(), title, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString WidgetPrompts::folderName(const QString &title, const QString &dir)
{
    return QFileDialog::getExistingDirectory(owner(), title, dir);
}

bool WidgetPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
