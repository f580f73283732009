#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

// Names a control for tests and assistive tools: its object name, the same as
// its accessible description, and the text a user knows it by.
inline void nameControl(QWidget *w, const char *objectName, const QString &accessibleName)
{
    w->setObjectName(QLatin1String(objectName));
    w->setAccessibleDescription(QLatin1String(objectName));
    w->setAccessibleName(accessibleName);
}

// A label for a control; it lends the control its text as accessible name.
inline QLabel *labelFor(QWidget *control, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(control);
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(text);
    return label;
}
