#pragma once

#include "render/report.h"

#include <QList>

// Keeps the reports handed to the preview instead of showing them.
class ReportCatcher : public ReportPresenter
{
public:
    ReportCatcher()
        : m_previous(ReportPresenter::install(this))
    { }
    ~ReportCatcher() override { ReportPresenter::install(m_previous); }
    void present(const Report &report, const PreviewOptions &options) override
    {
        reports << report;
        titles << options.title;
        this->options = options;
    }
    QList<Report> reports;
    QStringList titles;
    PreviewOptions options; // of the last report

private:
    ReportPresenter *m_previous;
};
