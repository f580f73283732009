#pragma once

#include "exchange/importmapping.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TDataModule1;

// Imports drafts from a delimited text file into the open account, with the
// file's columns mapped to draft fields; mappings can be saved and loaded.
class TImportCheckFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TImportCheckFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    // Shows the window modally for one visit; the caller reloads its list afterwards.
    static int run(QWidget *owner, TDataModule1 &dm);

    // Handlers.
    void FormCreate();
    void Button4Click();
    void LoadFieldInfo();
    void Button5Click();
    void Button6Click();
    void cmbSavedMappingChange();
    void btnSaveMapClick();
    void Image3Click();
    void Image4Click();

    // Opens a file as Button4Click does once its dialog has answered.
    void openFile(const QString &path);
    // The mapping the boxes show now.
    ImportMapping mapping() const;
    // The captions of the opened file's first line.
    const QStringList &captions() const { return m_captions; }

private:
    QComboBox *addMappingBox(int index);
    // Runs one step; a record that stops it, or any error, is shown to the user.
    template<typename Step> void guarded(Step step);
    // Runs work with an importer for the form's mapping, once the required
    // boxes are chosen.
    template<typename Work> void withImporter(Work work);

    TDataModule1 &m_dm;
    QString m_file;
    QStringList m_captions;
    QList<QComboBox *> m_boxes;

    QLineEdit *EdtFile;
    QPushButton *Button4;
    QCheckBox *CheckBox1;
    QComboBox *cmbDelimiter;
    QComboBox *ComboBox2;
    QSpinBox *SpinEdit1;
    QGroupBox *GroupBox3;
    QToolButton *Image3;
    QToolButton *Image4;
    QPushButton *Button5;
    QPushButton *Button6;
    QComboBox *cmbSavedMapping;
    QPushButton *btnSaveMap;
    QPushButton *Button7;
};
