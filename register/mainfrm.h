#pragma once

#include <QMainWindow>

class TDataModule1;
class QLabel;

// The register window. For now it shows which account is open.
class TmainFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TmainFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    // Window title and account line after the open account changed.
    void refreshTitle();

private:
    TDataModule1 &m_dm;
    QLabel *m_account;
};
