#pragma once

#include "core/prompts.h"
#include "render/report.h"

#include <QDialog>
#include <QString>

class PreviewPages;
class QLabel;
class QPushButton;

// Shows a finished report as it will come out on paper, and prints it.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(
        const Report &report, const PreviewOptions &options = PreviewOptions(), QWidget *parent = nullptr);
    ~ReportPreview() override;

    // 1 is actual size.
    qreal zoom() const;

public slots:
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void actualSize();
    // Asks for a printer through the prompts' print dialog, then prints the
    // chosen pages on it, or writes them to the chosen PDF file; a failure
    // goes to the error box.
    void print();
    void openHelp();

private:
    QPushButton *addButton(const QString &name, const QString &caption, const QString &tip);
    void showCurrentPage(int index);
    void showZoom(qreal zoom);
    void printOnQueue();

    // A copy, so that the window does not depend on the caller's report.
    Report m_report;
    PreviewPages *m_pages;
    QLabel *m_pageLabel;
    QLabel *m_zoomLabel;
    PreviewOptions m_options;
    // Kept while the window is open, so that a second print starts from the first one's choices.
    PrintChoice m_choice;
};

// Shows reports in the preview window, modally.
class PreviewPresenter : public ReportPresenter
{
public:
    PreviewPresenter() = default;
    // Uninstalls itself when still installed.
    ~PreviewPresenter() override;
    void present(const Report &report, const PreviewOptions &options) override;
};
