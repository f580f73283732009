#pragma once

#include <QDialog>

class QListWidget;
class TDataModule1;

// Lists, adds and renames the categories of the open account. Categories are
// never deleted: drafts refer to them by position.
class TCategoryFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TCategoryFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    // Each entry carries its category's ID in this role.
    static constexpr int IdRole = Qt::UserRole;

private:
    void FormCreate();
    void fill();
    void RefreashDate();
    void btnAddClick();
    void btnEditClick();
    void btnCloseClick();

    TDataModule1 &m_dm;
    QListWidget *ListBox1;
};
