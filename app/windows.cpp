/*
 * Connects the main window's actions to the dialogs and services that carry them out, so that the
 * window itself needs no knowledge of them. Nothing opens here: each handler runs when the window
 * calls it. Most handlers hold the data module by reference, which must therefore outlive the main
 * window's use of them, and they act on the account open at that moment rather than at wiring
 * time.
 */
#include "app/windows.h"

#include "app/printjob.h"
#include "exchange/aboutfrm.h"
#include "exchange/accounts.h"
#include "exchange/backup.h"
#include "exchange/backupfrm.h"
#include "exchange/checkreportfrm.h"
#include "exchange/exportfrm.h"
#include "exchange/importcheckfrm.h"
#include "exchange/newaccountfrm.h"
#include "exchange/restoredatabasefrm.h"
#include "exchange/selectaccountfrm.h"
#include "register/mainfrm.h"
#include "register/newmiscfrm.h"
#include "render/report.h"
#include "setup/chksetupfrm.h"
#include "setup/layoutsetupfrm.h"
#include "setup/printercalibrationfrm.h"
#include "store/datamodule.h"

void wireWindows(TmainFrm &mainFrm, TDataModule1 &dm)
{
    // Each request gets its own report and job, which live until PrintData returns. The job's
    // Printer stays empty, so the first pages carry no queue's calibration. The returned bool can
    // be dropped because PrintData has already told the user when nothing was selected.
    mainFrm.setPrintHook([&dm](QWidget *, const PrintRequest &request) {
        Report report;
        CheckPrintJob job(dm, report);
        job.CheckIDs = request.CheckIDs;
        job.SortField = request.SortField;
        job.SortOrder = request.SortOrder;
        job.Signature = request.Signature;
        job.PrintData(request.noStubs);
    });

    // The check editor.
    mainFrm.setEditorOpener([&dm](QWidget *owner, const EditorRequest &r) {
        TNewMiscFrm::run(owner, dm, r.EditMode, r.EditCheckID, r.caption);
    });

    // Check setup and the layout designer; a new account opens check setup too.
    mainFrm.setOpener(Opener::CheckSetup, [&dm](QWidget *owner) { TchkSetupFrm::run(owner, dm); });
    mainFrm.setOpener(Opener::LayoutSetup, [&dm](QWidget *owner) { TLayoutSetupFrm::run(owner, dm); });
    mainFrm.setOpener(Opener::PrinterCalibration, [](QWidget *owner) { TPrinterCalibrationFrm::run(owner); });
    // Set on the class, not on the main window, and given the data module as an argument, so this
    // handler keeps no reference to dm.
    TnewAccountFrm::setCheckSetupOpener(
        [](QWidget *owner, TDataModule1 &account) { TchkSetupFrm::run(owner, account); });

    // Accounts, backup and restore.
    mainFrm.setOpener(Opener::NewAccount, [&dm](QWidget *owner) { TnewAccountFrm::run(owner, dm); });
    // Selecting and deleting share one dialog; the last argument sets its mode.
    mainFrm.setOpener(Opener::SelectAccount,
        [&dm](QWidget *owner) { TselectAccountFrm::run(owner, dm, TselectAccountFrm::SelectAccount); });
    mainFrm.setOpener(Opener::DeleteAccount,
        [&dm](QWidget *owner) { TselectAccountFrm::run(owner, dm, TselectAccountFrm::DeleteAccount); });
    // Duplicating and backing up are plain function calls that take no parent window, so the owner
    // is ignored.
    mainFrm.setOpener(Opener::DuplicateAccount, [&dm](QWidget *) { Accounts::duplicateAccount(dm); });
    mainFrm.setOpener(Opener::BackupAccount, [&dm](QWidget *) { Backup::backupCurrentAccount(dm); });
    mainFrm.setOpener(Opener::RestoreAccount, [&dm](QWidget *owner) { TRestoreDatabaseFrm::run(owner, dm); });
    mainFrm.setOpener(Opener::About, [](QWidget *owner) { TAboutFrm::run(owner); });

    // Import (the main window reloads its list afterwards), export and the report.
    mainFrm.setOpener(Opener::ImportChecks, [&dm](QWidget *owner) { TImportCheckFrm::run(owner, dm); });
    mainFrm.setOpener(Opener::ExportCsv, [&dm](QWidget *owner) { TExportFrm::run(owner, dm); });
    mainFrm.setOpener(Opener::Report, [&dm](QWidget *owner) { TcheckReportFrm::run(owner, dm); });
    // The reminder's "Close" ends the program itself; any other way out of it
    // leaves the main window open.
    mainFrm.setBackupReminder([&dm](QWidget *owner) {
        TbackupFrm::run(owner, dm);
        return false;
    });
}
