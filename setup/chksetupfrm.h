#pragma once

#include "setup/checksetup.h"

#include <QDialog>

#include <functional>

class TDataModule1;
class HelpPicture;
class MicrLabel;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The check setup window: the account-wide check settings of the settings
// row, read when the window is made and written by Update.
class TchkSetupFrm : public QDialog
{
    Q_OBJECT
public:
    // Reads the open account's settings row; throws DbError or ConvertError.
    explicit TchkSetupFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    // One visit: made, shown modally, released. A failure to read the
    // settings is shown in the error box. Returns the dialog's result.
    static int run(QWidget *owner, TDataModule1 &dm);

    // Opens the account-number help window; tests replace it. Returns the previous one.
    using HelpOpener = std::function<void(QWidget *owner)>;
    static HelpOpener setBankAccountHelp(HelpOpener opener);

    // The window's values as Update would write them (the columns it edits).
    AccountSettings values() const;

private:
    void FormCreate();
    void fill(const AccountSettings &v);
    void EdtBankAccountNoPreChange();
    void edtChekNoChange();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Image2Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void BtnUpdateClick();
    void BtnHelpClick();
    void Button1Click();
    void refreshPreview();

    TDataModule1 &m_dm;
    QLabel *m_header;
    QCheckBox *CheckBox1;
    QLineEdit *EdtBankAccountNoPre;
    QLineEdit *EdtBankAccountNoPost;
    MicrLabel *lblPreview;
    QLineEdit *edtChekNo;
    QDoubleSpinBox *fseoffL;
    QDoubleSpinBox *fseOffR;
    QDoubleSpinBox *fseOffUp;
    QDoubleSpinBox *fseOffD;
    QComboBox *ComboBox1;
    QPushButton *Button1;
    QLineEdit *EdtPayableTo;
    QLineEdit *EdtPayeeName;
    QLineEdit *EdtPayeeAddr1;
    QLineEdit *EdtPayeeAddr2;
    QLineEdit *EdtPayeeAddr3;
    QLineEdit *EdtSignPath;
    QLineEdit *EdtLogoPath;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QPushButton *BtnUpdate;
    QPushButton *BtnHelp;
};
