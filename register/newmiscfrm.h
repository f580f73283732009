#pragma once

#include "store/drafts.h"

#include <QDialog>

class FittingLabel;
// Named but not defined here, which is enough because the class below uses them as pointers or
// references; a by-value member would need the full header.
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDataModule1;

// The check editor: writes a new draft (EditMode 0), changes one (1) or
// writes a copy of one (2), with the payer and payee address books.
class TNewMiscFrm : public QDialog
{
    Q_OBJECT
public:
    TNewMiscFrm(
        TDataModule1 &dm, int editMode, const QString &editCheckId, const QString &caption, QWidget *owner = nullptr);

    // Opens an editor for one visit, modally; returns when it is closed.
    static int run(QWidget *owner, TDataModule1 &dm, int editMode, const QString &editCheckId, const QString &caption);

    int EditMode() const { return m_editMode; }
    QString EditCheckID() const { return m_editCheckId; }

protected:
    void showEvent(QShowEvent *event) override;
    // Qt calls this just for objects on which the filter was installed; returning true keeps the
    // event from reaching the watched widget.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void FormCreate();
    void FormShow();
    void GetGategoryData();
    // Selects the category at a stored position; one the list lacks is kept.
    void selectCategory(const QString &exField2);
    void GetPayList();
    void GetCompanyList();
    void GetEditData();
    void cbPayerNameSelect();
    void CmbPaySelect();
    void edRoutingNumberChange();
    bool EdtAmountKeyPress(QChar key);
    void EdtAmountExit();
    void btnEditClick();
    void Image4Click();
    void BtnSaveClick();

    void loadSignature(const QString &signature);
    void showWords();
    Draft draftFromFields() const;

    // Held by reference, so the data module must outlive the dialog.
    TDataModule1 &m_dm;
    // Const together with the CheckID, so an instance cannot be switched to another draft or mode.
    const int m_editMode;
    const QString m_editCheckId;
    bool m_shown = false;
    QString m_keptCategory;

    QComboBox *cbPayerName;
    QLineEdit *edPayerAddr1;
    QLineEdit *edPayerAddr2;
    QLineEdit *edPayerAddr3;
    QLineEdit *edBankName;
    QLineEdit *edBankInfo1;
    QLineEdit *edBankInfo2;
    QLineEdit *edBankInfo3;
    QLineEdit *edCheckNo;
    QDateEdit *DateEdit1;
    QLineEdit *edTransitCode;
    QComboBox *CmbPay;
    QLineEdit *EdtAmount;
    FittingLabel *lblUpperAmount;
    QLineEdit *edRoutingNumber;
    QLabel *lblRoutingWarning;
    QLineEdit *edBankAccountPre;
    QLineEdit *edBankAccount;
    QLineEdit *edBankAccountPost;
    QToolButton *Image4;
    QLineEdit *EdtPayeeName;
    QLineEdit *EdtPayAddr1;
    QLineEdit *EdtPayAddr2;
    QLineEdit *EdtPayAddr3;
    QLineEdit *EdtMemo;
    QLabel *imgSignare;
    QLineEdit *EdtMICR;
    QLabel *lblMicrWarning;
    QComboBox *cmbGategory;
    QPushButton *btnEdit;
    QLineEdit *EdtNote1;
    QLineEdit *EdtNote2;
    QPushButton *BtnSave;
    QPushButton *btnClose;
};
