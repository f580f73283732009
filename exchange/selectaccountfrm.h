#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDataModule1;

// "Select Account": lists the accounts of a folder; opens one (mode 1,
// "Select Account...") or deletes one (mode 2, "Delete Account...").
class TselectAccountFrm : public QDialog
{
    Q_OBJECT
public:
    enum Mode
    {
        SelectAccount = 1,
        DeleteAccount = 2,
    };

    TselectAccountFrm(TDataModule1 &dm, int selectMode, QWidget *parent = nullptr);

    // Shows the window modally; QDialog::Accepted when another account was opened.
    static int run(QWidget *owner, TDataModule1 &dm, int selectMode);

    int SelectMode() const { return m_selectMode; }
    // The folder the list was last filled from.
    QString listedFolder() const { return m_listedFolder; }

public slots:
    void btnSelectDirectoryClick();
    void Button1Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edDirectoryKeyPress();
    void fillList(const QString &folder);

    TDataModule1 &m_dm;
    int m_selectMode;
    QString m_listedFolder;
    QLabel *m_label2;
    QLineEdit *m_edDirectory;
    QPushButton *m_btnSelectDirectory;
    QLabel *m_label1;
    QListWidget *m_listBox1;
    QLabel *m_label4;
    QLabel *m_label3;
    QPushButton *m_button1;
    QPushButton *m_button3;
    QPushButton *m_button2;
};
