#pragma once

#include "setup/layoutworkingcopy.h"
#include "store/accountsettings.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

class CheckFace;
class TDataModule1;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The check layout designer: the check face at full size, every field of the
// layout on it to select, drag, nudge and restyle. Edits live in a working
// copy until Save; Close discards them.
class TLayoutSetupFrm : public QDialog
{
    Q_OBJECT
public:
    // Reads the open account's settings and layout; throws DbError or ConvertError.
    explicit TLayoutSetupFrm(TDataModule1 &dm, QWidget *parent = nullptr);

    // One visit: made, shown modally, released. A failure to read the account
    // is shown in the error box.
    static int run(QWidget *owner, TDataModule1 &dm);

    const LayoutWorkingCopy &workingCopy() const { return m_copy; }
    CheckFace *face() const { return m_face; }
    // Position in the working copy of the selected field; -1 when none.
    int selectedIndex() const { return Index; }
    // The warning shown while a field reaches into the MICR clear band; empty when none.
    QString clearBandWarning() const;

    // Pixels per inch of the rulers, by which the face is drawn.
    static constexpr int PixelsPerInch = 96;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void InitXandYPos();
    void InitFrmPos();
    int GetIndex(int id) const;
    void ResetEditable(const TInfoRecord &record);
    void ResetColor();

    void itemMouseDown(QWidget *item, const QPoint &pointer);
    void itemMouseMove(QWidget *item, const QPoint &pointer);
    void itemMouseUp(QWidget *item);
    bool faceKey(int key, Qt::KeyboardModifiers modifiers);
    // Selects the next (step 1) or previous (-1) field in reading order, as a click would.
    void selectNeighbour(int step);

    void fse_xChange(double value);
    void fse_yChange(double value);
    void fse_end_xChange(double value);
    void fse_end_yChange(double value);
    void cmbFontNameChange();
    void cmbFontSizeChange();
    void cmbFontStyleChange();
    void cmbLineSizeChange();
    void EdtItemTextExit();
    void CheckBox1Click(bool checked);
    void customBoxChange(int boxIndex, bool checked);
    void CheckBox2Change(bool checked);
    void btnSaveClick();
    void btnRestoreClick();
    void btnCloseClick();
    void btnHelpClick();
    void btnPreviewPrintClick();
    void undoLast();

    // Runs a change of the record at index as one undoable step.
    template<class F> void userEdit(int index, F &&change);
    // Sets a control without running the change rules of a user's edit.
    template<class F> void programmatic(F &&set);
    void placeRecord(int index);
    void showSelection();
    void refreshClearBand();
    QWidget *selectedItem() const;

    TDataModule1 &m_dm;
    LayoutWorkingCopy m_copy;
    AccountSettings m_settings;
    QImage m_signature;

    // Editing state.
    int Index = -1;
    bool IsMouseDown = false;
    int PosX = 0;
    int PosY = 0;
    QWidget *m_dragItem = nullptr;
    int m_quiet = 0;

    CheckFace *m_face;
    QWidget *m_band;
    QLabel *m_bandWarning;
    QCheckBox *cbVisCustLine[3];
    QCheckBox *cbVisCustText[3];
    QCheckBox *CheckBox1;
    QLineEdit *EdtItemName;
    QLineEdit *EdtItemText;
    QComboBox *cmbFontName;
    QComboBox *cmbFontSize;
    QComboBox *cmbFontStyle;
    QDoubleSpinBox *fse_x;
    QDoubleSpinBox *fse_y;
    QDoubleSpinBox *fse_end_x;
    QDoubleSpinBox *fse_end_y;
    QComboBox *cmbLineSize;
    QLabel *ImgPrev;
    QCheckBox *CheckBox2;
    QPushButton *btnSave;
    QPushButton *btnClose;
    QPushButton *btnRestore;
    QPushButton *btnHelp;
    QPushButton *btnPreviewPrint;
};
