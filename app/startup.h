#pragma once

#include "store/datamodule.h"

#include <QString>

namespace Startup {

// Fixes date, time and number formats for the whole run. Call right after
// the application object exists.
void fixFormats();

// Creates settings.xml when missing and opens the default account through the
// data module (creating its file with the defaults when missing). Errors from
// opening the account are returned as text, so that start-up can go on with
// no account open; an unreadable settings file is an error too. The window
// leaves the damage check to the background while it is built.
QString openDefaultAccount(TDataModule1 &dm, TDataModule1::DamageCheckAt check = TDataModule1::DamageCheckAt::Open);

// Chooses a private runtime folder when XDG_RUNTIME_DIR is unset, so that Qt
// does not warn about it on headless runs.
void ensureRuntimeDir();

} // namespace Startup
