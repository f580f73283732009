#pragma once

#include "exchange/positivepay.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// Edits a positive-pay template: its layout, forms and codes, and the fields
// of its detail, header and trailer records. Works on a copy; Save keeps it
// when it has no faults.
class TPayTemplateEditFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TPayTemplateEditFrm(const PositivePay::Template &t, QWidget *parent = nullptr);

    // Shows the editor modally; true (with t changed) when saved.
    static bool edit(QWidget *owner, PositivePay::Template &t, const QString &caption);

    const PositivePay::Template &templ() const { return m_t; }

    // 0 the detail record, 1 the header record, 2 the trailer record.
    void setRecord(int record);
    int record() const { return m_record; }
    // The field chosen in the list; -1 when none.
    int currentField() const;
    void setCurrentField(int index);

    void btnAddFieldClick();
    void btnRemoveFieldClick();
    void btnUpClick();
    void btnDownClick();
    // Keeps the template when it has no faults; else lists them.
    void btnSaveClick();

private:
    QList<PositivePay::Field> &fields();
    void showTemplate();
    void showFields(int select);
    void showField();
    void fieldEdited();
    void layoutChanged();
    void fillRow(int row);
    void moveField(int by);

    PositivePay::Template m_t;
    int m_record = 0;
    bool m_loading = false;

    QLineEdit *edtName;
    QComboBox *cmbLayout;
    QComboBox *cmbDelimiter;
    QComboBox *cmbQuoting;
    QCheckBox *chkHeaderLine;
    QCheckBox *chkAscii;
    QComboBox *cmbLineEnd;
    QSpinBox *spnRecordLength;
    QComboBox *cmbAmount;
    QComboBox *cmbDate;
    QLineEdit *edtIssueCode;
    QLineEdit *edtVoidCode;
    QSpinBox *spnPayeeLimit;
    QComboBox *cmbRecord;
    QTableWidget *tblFields;
    QComboBox *cmbKind;
    QLineEdit *edtCaption;
    QLineEdit *edtText;
    QSpinBox *spnStart;
    QSpinBox *spnWidth;
    QComboBox *cmbAlign;
    QLineEdit *edtPad;
    QPushButton *btnAddField;
    QPushButton *btnRemoveField;
    QPushButton *btnUp;
    QPushButton *btnDown;
    QPushButton *btnSave;
    QPushButton *btnCancel;
};
