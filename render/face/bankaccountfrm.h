#pragma once

#include <QDialog>

// How to enter the characters that some banks want before, behind or around
// the account number in the MICR line.
class TfrmBankAccount : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBankAccount(QWidget *parent = nullptr);

    // Shows the window modally for one visit.
    static void run(QWidget *owner);

private:
    void BitBtn1Click();
};
