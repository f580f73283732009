#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// What the print dialog settles: where the pages go and which of them.
struct PrintChoice
{
    // A print queue, or empty when the pages go to the PDF file below.
    QString printer;
    QString file;
    // Pages from 1; 0 and 0 mean every page.
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
    bool collate = true;
    bool lastPageFirst = false;
};

// Every question or message the program puts to the user goes through this
// interface, so that windows and commands run headless in tests and on the
// command line. The application installs the real dialogs; the default
// writes messages to stderr and answers questions with "no".
class Prompts
{
public:
    virtual ~Prompts();

    // Information box with an OK button.
    virtual void information(const QString &text, const QString &caption = QString()) = 0;
    // The application's error box, for errors that stop a command.
    virtual void error(const QString &text) = 0;
    // Yes/No confirmation; true for Yes.
    virtual bool confirm(const QString &caption, const QString &text) = 0;
    // File and folder choosers; an empty text when cancelled. The save
    // chooser does not ask about replacing an existing file: the caller does.
    virtual QString openFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString folderName(const QString &caption, const QString &dir) = 0;
    // Opens a web address in the system browser.
    virtual bool openUrl(const QUrl &url) = 0;
    // Asks for a line of text (the label says what for); `text` comes in as
    // the proposal and goes out as the answer. False when cancelled.
    virtual bool askText(const QString &caption, const QString &label, QString &text) = 0;
    // The print dialog for a report of pageCount pages: `choice` holds what is
    // offered and receives what was chosen. false when cancelled.
    virtual bool choosePrint(const QString &caption, int pageCount, PrintChoice &choice) = 0;

    // The installed instance; never null.
    static Prompts &get();
    // Installs p (not owned; null restores the default) and returns the previous one.
    static Prompts *install(Prompts *p);
};

// Messages to stderr, every question answered with no / cancel.
class ConsolePrompts : public Prompts
{
public:
    void information(const QString &text, const QString &caption = QString()) override;
    void error(const QString &text) override;
    bool confirm(const QString &caption, const QString &text) override;
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString folderName(const QString &caption, const QString &dir) override;
    bool openUrl(const QUrl &url) override;
    bool askText(const QString &caption, const QString &label, QString &text) override;
    bool choosePrint(const QString &caption, int pageCount, PrintChoice &choice) override;

    // One line on stderr, "quillmoor: " first, control characters shown as
    // \xNN: the form of every message of the command line.
    static void writeLine(const QString &text);
};
