#pragma once

#include <QDialog>

class QDateEdit;
class QPushButton;
class TDataModule1;

// Exports the drafts of a range of check dates to a CSV file.
class TExportFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TExportFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    static int run(QWidget *owner, TDataModule1 &dm);

    void FormCreate();
    void Button1Click();

private:
    TDataModule1 &m_dm;
    QDateEdit *DateEdit1;
    QDateEdit *DateEdit2;
    QPushButton *Button1;
    QPushButton *Button2;
};
