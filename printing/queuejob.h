#pragma once

#include "render/report.h"

#include <QList>
#include <QString>

// How a report goes to a print queue.
struct QueueJobOptions
{
    QString title;
    int copies = 1;
    bool collate = true;
};

// Sends the pages (indexes into the report, in that order) to the queue as
// one PDF job: the very file the PDF path writes, on US Letter at 100 %, with
// scaling and fitting to the page turned off, one-sided; copies are the job's
// own, made by the print service. Returns the job's number once the service
// accepted it. Throws PrintError, with one line saying why, when the queue is
// missing, paused or rejects jobs, or the service refuses the job; QmError
// when the pages cannot be written.
int sendToQueue(const Report &report, const QList<int> &pages, const QString &queue, const QueueJobOptions &options);

// The options a job carries, by name, as the print service gets them.
QList<QPair<QString, QString>> queueJobAttributes(const Report &report, const QueueJobOptions &options);

// Shows a finished report by printing every page on a queue; installed for
// its lifetime. Warnings about the queue's defaults go to the prompts'
// information first; the report's `accepted` is called once the service
// took the job.
class QueueReportPresenter : public ReportPresenter
{
public:
    QueueReportPresenter(const QString &queue, int copies = 1);
    ~QueueReportPresenter() override;
    void present(const Report &report, const PreviewOptions &options) override;
    // The number of the last job the service accepted; 0 before.
    int jobId() const { return m_jobId; }

private:
    QString m_queue;
    int m_copies;
    int m_jobId = 0;
    ReportPresenter *m_previous;
};
