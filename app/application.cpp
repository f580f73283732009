/*
 * Wraps Qt's event delivery in a try block: a caught QmError or std::exception becomes text for
 * Prompts, and the event is reported as not handled.
 */
#include "app/application.h"

#include "core/errors.h"
#include "core/prompts.h"

QuillmoorApplication::QuillmoorApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool QuillmoorApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    } catch (const std::exception &e) {
        Prompts::get().error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
