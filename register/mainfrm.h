#pragma once

#include "register/openers.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMainWindow>

#include <functional>

class CheckFace;
class CheckGridModel;
class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TDataModule1;
class TarnRuler;

// The register: the check face of the highlighted draft at the top, the
// action bar, and the list of the open account's drafts. Every other window
// is opened from here through the openers app/ installs.
class TmainFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TmainFrm(TDataModule1 &dm, QWidget *parent = nullptr);
    ~TmainFrm() override;

    // Openers of other folders' windows. An entry without one says that its
    // window is not available yet.
    void setOpener(Opener which, WindowOpener opener);
    void setEditorOpener(EditorOpener opener);
    void setBackupReminder(ReminderOpener opener);
    void setPrintHook(PrintHook hook);
    // The caption of an opener's menu entry.
    static QString openerCaption(Opener which);

    // The selection: ticked CheckIDs joined by "," in the order ticked.
    QString CheckIDs() const;
    QString SortField() const { return m_sortField; }
    QString SortOrder() const { return m_sortOrder; }
    // The signature picture ShowEveryone loaded; the print job prints it.
    QImage signature() const { return m_signature; }

    // Reloads the list: drafts dated on or after the filter date in the sort
    // order; empties the selection; refreshes the preview.
    void GetCheckList();
    // Account settings, pictures, filter date, list, title, then the layout.
    void ShowEveryone();
    // Places the face's controls from the layout fields.
    void FetchXandYPos();
    // Fills the face from the current draft, or with samples when there is none.
    void LoadCheckData();

    CheckFace *face() const { return m_face; }
    CheckGridModel *gridModel() const { return m_grid; }

public slots:
    void btnNewClick();
    void btnEditClick();
    void btnDuplicateClick();
    void btnDeleteClick();
    void btnSelectAllClick();
    void btnClearClick();
    void btnRefreashClick();
    void btnPrintClick();
    void btnPrintNoStClick();
    // Marks the ticked drafts void, asking for a reason; when every ticked
    // draft is void already, takes the void off (btnUnvoidClick).
    void btnVoidClick();
    void btnUnvoidClick();
    void DBGrid1CellClick(const QModelIndex &index);
    void DBGrid1TitleClick(int column);
    void DateEdit1Change();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPreview(QWidget *panel);
    void buildActions(QGroupBox *panel);
    void buildList(QWidget *panel);
    void buildMenus();
    QAction *menuEntry(QMenu *menu, const QString &caption, const char *name);
    void wireOpener(QAction *action, Opener which);
    void open(Opener which);
    void openEditor(int mode, const QString &caption);
    void print(bool noStubs);
    void notAvailable(const QString &caption);
    // Runs a command; an error stops it and reaches the user.
    template<typename F> void guarded(F &&command);
    void settleDamageCheck();

    void emptySelection();
    void appendToSelection(int row);
    void removeFromSelection(const QString &id);
    void showSelection();
    void showSummary();
    // CheckNos of the ticked rows for which keep() holds, for a message.
    QString tickedNumbers(const std::function<bool(int row)> &keep, int *count = nullptr) const;
    QList<qint64> tickedIds() const;
    void refreshIssueStates();
    void flipTick(int row);
    void followCurrentRow();
    void afterScroll();
    void placeDefaultLayout();
    void refreshTitle();
    QString databaseDirText() const;
    void fitColumns();

    TDataModule1 &m_dm;
    QString m_sortField;
    QString m_sortOrder;
    // Rows of the ticked drafts in the order ticked; CheckIDs are read from them.
    QList<int> m_selection;
    qint64 m_selectionCents = 0;
    QImage m_signature;
    bool m_shown = false;
    bool m_loading = false;
    bool m_restPending = false;
    bool m_settlePending = false;
    // The list row whose draft the face shows; -1 for the samples.
    int m_faceRow = -1;
    // The draft (file and CheckID) on the face whose problem the user was last told.
    QString m_reportedDraft;

    QHash<int, WindowOpener> m_openers;
    EditorOpener m_editor;
    ReminderOpener m_reminder;
    PrintHook m_print;

    CheckFace *m_face = nullptr;
    TarnRuler *m_rulerAcross = nullptr;
    TarnRuler *m_rulerDown = nullptr;
    QDateEdit *m_date = nullptr;
    QLabel *m_selectionBar = nullptr;
    QTableView *m_view = nullptr;
    CheckGridModel *m_grid = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_voidButton = nullptr;
};
