#pragma once

#include <QString>

class TDataModule1;

namespace Startup {

// Fixes date, time and number formats for the whole run. Call right after
// the application object exists.
void fixFormats();

// Creates settings.xml when missing and opens the default account through the
// data module (creating its file with the defaults when missing). Errors from
// opening the account are returned as text, so that start-up can go on with
// no account open; an unreadable settings file is an error too.
QString openDefaultAccount(TDataModule1 &dm);

// Chooses a private runtime folder when XDG_RUNTIME_DIR is unset, so that Qt
// does not warn about it on headless runs.
void ensureRuntimeDir();

} // namespace Startup
