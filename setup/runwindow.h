#pragma once

#include "core/errors.h"
#include "core/prompts.h"

#include <QDialog>
#include <QScreen>

#include <memory>

class QWidget;
class TDataModule1;

// Shows a setup window modally in the middle of the screen. A window that
// cannot read its account says why and does not open.
template<typename Window> int runSetupWindow(QWidget *owner, TDataModule1 &dm)
{
    std::unique_ptr<Window> w;
    try {
        w = std::make_unique<Window>(dm, owner);
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
        return QDialog::Rejected;
    }
    if (const QScreen *screen = w->screen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    return w->exec();
}
