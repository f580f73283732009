#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the text of a category: "Save" accepts, "Cancle" closes.
class TCategoryInputFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TCategoryInputFrm(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

private:
    void btnCancleClick();

    QLineEdit *Edit1;
};
