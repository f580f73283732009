#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TDataModule1;

// "Restore Database ": copies a backup back into the database folder as an
// account of its own.
class TRestoreDatabaseFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TRestoreDatabaseFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    static int run(QWidget *owner, TDataModule1 &dm);

public slots:
    void Button1Click();
    void btnHelpClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDataModule1 &m_dm;
    QLabel *m_label1;
    QPushButton *m_button1;
    QLabel *m_label2;
    QPushButton *m_btnClose;
    QPushButton *m_btnHelp;
};
