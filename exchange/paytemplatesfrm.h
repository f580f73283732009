#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TDataModule1;

// "Positive Pay Templates": the ready templates and the account's own; adds,
// edits, copies and deletes the account's, and shares them as JSON files.
class TPayTemplatesFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TPayTemplatesFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    static int run(QWidget *owner, TDataModule1 &dm);

    // The name of the template chosen in the list; empty when none.
    QString chosen() const;
    void choose(const QString &name);

    void btnAddClick();
    void btnEditClick();
    void btnCopyClick();
    void btnDeleteClick();
    void btnExportClick();
    void btnImportClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillList(const QString &select);
    void showChoice();

    TDataModule1 &m_dm;
    QListWidget *lstTemplates;
    QLabel *lblKind;
    QPushButton *btnAdd;
    QPushButton *btnEdit;
    QPushButton *btnCopy;
    QPushButton *btnDelete;
    QPushButton *btnExport;
    QPushButton *btnImport;
    QPushButton *btnClose;
};
