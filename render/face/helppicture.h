#pragma once

#include <QToolButton>

// The small round "?" picture beside a setting: pressing it (or Space when
// it has the focus) tells more about the setting.
class HelpPicture : public QToolButton
{
    Q_OBJECT
public:
    HelpPicture(const QString &name, const QString &about, QWidget *parent = nullptr);
};
