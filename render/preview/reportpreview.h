#pragma once

#include "render/report.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class PreviewPages;
class QLabel;
class QPrinter;
class QPushButton;

// Shows a finished report as it will come out on paper, and prints it.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    // Asks which printer to use and how; false when the user cancels. The
    // system print dialog unless replaced (tests answer it themselves).
    using PrinterChooser = std::function<bool(QPrinter &printer, int pageCount, QWidget *parent)>;
    // Installs chooser (an empty one restores the print dialog) and returns the previous one.
    static PrinterChooser setPrinterChooser(PrinterChooser chooser);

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
    // Asks for a printer, then prints every page; a failure goes to the error box.
    void print();
    void openHelp();

private:
    QPushButton *addButton(const QString &name, const QString &caption, const QString &tip);
    void showCurrentPage(int index);
    void showZoom(qreal zoom);

    // A copy, so that the window does not depend on the caller's report.
    Report m_report;
    PreviewPages *m_pages;
    QLabel *m_pageLabel;
    QLabel *m_zoomLabel;
    // Kept while the window is open, so that a second print starts from the first one's choices.
    std::unique_ptr<QPrinter> m_printer;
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
