/*
 * Puts the Prompts interface on Qt's widget dialogs, which need a QApplication to exist before a
 * call. The main program installs one object for the window's whole run.
 */
#pragma once

#include "core/prompts.h"

#include <QPointer>
#include <QWidget>

// The real dialogs: message boxes, file and folder dialogs, the browser.
class WidgetPrompts : public Prompts
{
public:
    void information(const QString &text, const QString &caption = QString()) override;
    void error(const QString &text) override;
    bool confirm(const QString &caption, const QString &text) override;
    // This and the next two return an empty string when the user cancels.
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;
    bool openUrl(const QUrl &url) override;
    // The system print dialog.
    bool choosePrint(const QString &caption, int pageCount, PrintChoice &choice) override;
};
