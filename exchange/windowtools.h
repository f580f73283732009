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

} // namespace WindowTools
