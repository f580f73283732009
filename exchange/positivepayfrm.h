#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class TDataModule1;

// "Positive Pay File": writes the printed and voided checks of a range of
// check dates in the layout of a template, for the bank.
class TPositivePayFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TPositivePayFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    static int run(QWidget *owner, TDataModule1 &dm);

    // Fills the template list, keeping the chosen one when it is still there.
    void fillTemplates();
    void btnWriteClick();
    void btnTemplatesClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDataModule1 &m_dm;
    QDateEdit *DateEdit1;
    QDateEdit *DateEdit2;
    QComboBox *cmbTemplate;
    QCheckBox *chkIncludeSent;
    QPushButton *btnTemplates;
    QPushButton *btnWrite;
    QPushButton *btnClose;
};
