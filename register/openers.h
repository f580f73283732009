#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

// The windows of other folders that the main window opens. app/ installs one
// opener per entry; each shows its window modally with the main window as
// owner and returns when it closes. The main window then refreshes what the
// window may have changed.
enum class Opener
{
    CheckSetup, // then ShowEveryone
    LayoutSetup, // then FetchXandYPos
    PrinterCalibration,
    NewAccount, // the four account entries: then ShowEveryone
    SelectAccount,
    DeleteAccount,
    DuplicateAccount,
    BackupAccount,
    RestoreAccount,
    Report,
    ImportChecks, // then GetCheckList
    ExportCsv,
    About,
};

using WindowOpener = std::function<void(QWidget *owner)>;

// The check editor: EditMode 0 new, 1 edit, 2 duplicate; EditCheckID the
// highlighted draft's CheckID (empty for a new one); its window caption.
struct EditorRequest
{
    int EditMode = 0;
    QString EditCheckID;
    QString caption;
};
using EditorOpener = std::function<void(QWidget *owner, const EditorRequest &request)>;

// The backup reminder shown when the main window is closed. Returns true
// when the user chose to end the program; false leaves it running.
using ReminderOpener = std::function<bool(QWidget *owner)>;

// Printing the ticked drafts: the selection, its order and the signature the
// preview has loaded.
struct PrintRequest
{
    bool noStubs = false;
    QString CheckIDs;
    QString SortField;
    QString SortOrder;
    QImage Signature;
};
using PrintHook = std::function<void(QWidget *owner, const PrintRequest &request)>;
