#pragma once

#include "exchange/checkreport.h"
#include "render/report.h"

#include <QDialog>

class CheckReportModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataModule1;

// Lists the drafts of a date range, narrowed to a payer and a category, with
// their grand total; prints the list as a summary.
class TcheckReportFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TcheckReportFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    static int run(QWidget *owner, TDataModule1 &dm);

    void FormCreate();
    void FormShow();
    void btnDisplayClick();
    void btnPrintClick();

    // The selections as they stand.
    ReportFilter filter() const;
    CheckReportModel *model() const { return m_model; }
    const Report &report() const { return m_report; }

private:
    // Loads the grid; false (after telling the user) when the query failed.
    bool runQuery(const ReportFilter &filter);

    TDataModule1 &m_dm;
    Report m_report;
    CheckReportModel *m_model;
    QDateEdit *DateEdit1;
    QDateEdit *DateEdit2;
    QLineEdit *EditName;
    QComboBox *ComboBox1;
    QCheckBox *chkIssued;
    QPushButton *btnDisplay;
    QPushButton *btnPrint;
    QTableView *DBGrid1;
};
