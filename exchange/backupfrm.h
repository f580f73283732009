#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class TDataModule1;

// "Backup reminder": shown whenever the main window is closed; the only way
// to end the program.
class TbackupFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TbackupFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    static int run(QWidget *owner, TDataModule1 &dm);

    // What "Close" does to end the program; tests put a recorder here so that
    // the test process lives on. The default leaves every event loop.
    static void setQuitHandler(std::function<void()> handler);

public slots:
    void Button1Click();
    void Button2Click();
    void btncloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDataModule1 &m_dm;
    QLabel *m_label1;
    QPushButton *m_button1;
    QPushButton *m_button2;
    QPushButton *m_btnclose;
};
