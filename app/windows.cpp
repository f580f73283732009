#include "app/windows.h"

#include "app/printjob.h"
#include "register/mainfrm.h"
#include "render/report.h"
#include "store/datamodule.h"

void wireWindows(TmainFrm &mainFrm, TDataModule1 &dm)
{
    mainFrm.setPrintHook([&dm](QWidget *, const PrintRequest &request) {
        Report report;
        CheckPrintJob job(dm, report);
        job.CheckIDs = request.CheckIDs;
        job.SortField = request.SortField;
        job.SortOrder = request.SortOrder;
        job.Signature = request.Signature;
        job.PrintData(request.noStubs);
    });
}
