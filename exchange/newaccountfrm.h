#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TDataModule1;

// "Add New Account": creates an account, opens it, remembers it, and lets the
// user enter its check settings at once.
class TnewAccountFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TnewAccountFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    // Shows the window modally; QDialog::Accepted when an account was added.
    static int run(QWidget *owner, TDataModule1 &dm);

    // The check setup window lives elsewhere; the application supplies the
    // step that shows it (modally, owned by the given window).
    using CheckSetupOpener = std::function<void(QWidget *owner, TDataModule1 &dm)>;
    static void setCheckSetupOpener(CheckSetupOpener opener);

public slots:
    void btnAddClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDataModule1 &m_dm;
    QLabel *m_label1;
    QLineEdit *m_edtName;
    QPushButton *m_btnAdd;
    QPushButton *m_button2;
};
