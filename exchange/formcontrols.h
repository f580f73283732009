#pragma once

#include "exchange/windowtools.h"

#include <QLabel>
#include <QString>
#include <QWidget>

using WindowTools::nameControl;

// A label for a control; it lends the control its text as accessible name.
inline QLabel *labelFor(QWidget *control, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(control);
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(text);
    return label;
}
