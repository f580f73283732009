#pragma once

#include "core/formats.h"
#include "exchange/windowtools.h"

#include <QDateEdit>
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

// A date box in the short date format, with a calendar to pick from.
inline QDateEdit *dateEdit(const char *objectName, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    nameControl(edit, objectName, QString());
    edit->setDisplayFormat(Formats::ShortDateFormat);
    edit->setCalendarPopup(true);
    return edit;
}
