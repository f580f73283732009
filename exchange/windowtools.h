#pragma once

#include <QString>

class QDialog;
class QWidget;

// Small things every window of this folder does the same way.
namespace WindowTools {

// The control's object name and accessible description are its name in the
// design; its accessible name is its caption or label.
void nameControl(QWidget *w, const char *objectName, const QString &accessibleName);

// A fixed-size dialog at its natural size, placed in the middle of the screen
// when shown (call from showEvent).
void fixSize(QDialog *dialog);
void centreOnScreen(QWidget *w);

// Asks for the file to save to: the dialog's choice, with `suffix` (".csv")
// added when it has none. The dialog leaves the question of an existing file
// to this, so that it is asked once, on the name with its extension; the open
// account's file is refused. Empty when nothing is to be written.
QString saveTarget(const QString &title, const QString &proposed, const QString &filter, const QString &suffix,
    const QString &accountFile);

} // namespace WindowTools
