#pragma once

#include <QApplication>

// Errors that escape an event handler stop that command and are shown in the
// error box; the program goes on.
class QuillmoorApplication : public QApplication
{
public:
    QuillmoorApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
