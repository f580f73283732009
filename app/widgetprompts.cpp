#include "app/widgetprompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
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
} // namespace

void WidgetPrompts::information(const QString &text, const QString &title)
{
    QMessageBox::information(owner(), caption(title), text, QMessageBox::Ok);
}

void WidgetPrompts::error(const QString &text)
{
    QMessageBox::critical(owner(), caption(QString()), text, QMessageBox::Ok);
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
    return QFileDialog::getSaveFileName(owner(), title, dir, filter);
}

QString WidgetPrompts::folderName(const QString &title, const QString &dir)
{
    return QFileDialog::getExistingDirectory(owner(), title, dir);
}

bool WidgetPrompts::askText(const QString &title, const QString &label, QString &text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(owner(), caption(title), label, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

bool WidgetPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
