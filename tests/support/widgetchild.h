#pragma once

#include <QWidget>

// The control of that object name inside w. A name that no control has stops
// the test program at once: the window is not what the test was written for.
template<typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}
