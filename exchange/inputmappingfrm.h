#pragma once

#include "store/importstore.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;

// Asks for the name under which the import window's mapping is saved, and saves it.
class TfrmInputMapping : public QDialog
{
    Q_OBJECT
public:
    // rows: the mapping to save in accountFile; the name box starts with name.
    TfrmInputMapping(
        const QString &accountFile, const QList<SavedMappingRow> &rows, const QString &name, QWidget *parent = nullptr);

    void Button1Click();
    void Button2Click();

private:
    QString m_accountFile;
    QList<SavedMappingRow> m_rows;
    QLineEdit *edMappingName;
    QPushButton *Button1;
    QPushButton *Button2;
};
