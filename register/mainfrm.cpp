/*
 * Shows the open account's checks as a list with a preview of the current one, and passes the
 * user's commands to the store or to windows installed as callbacks. The dataset's current row
 * drives the preview: a click or key moves the view, the view moves the dataset, and its
 * afterScroll signal fills the face. Ticks are held as row numbers with a running total in cents,
 * so they are emptied whenever the list is reloaded. GetCheckList reloads the list and
 * ShowEveryone the whole account, while m_loading silences row signals during a reload. guarded
 * turns a QmError thrown by a command into a prompt.
 */
#include "register/mainfrm.h"

#include "core/errors.h"
#include "core/formats.h"
#include "core/prompts.h"
#include "core/weblinks.h"
#include "register/checkgrid.h"
#include "register/menuentryaccessible.h"
#include "render/checkprint.h"
#include "render/face/checkface.h"
#include "render/face/tarnruler.h"
#include "render/facetexts.h"
#include "render/layoutfield.h"
#include "render/micrtext.h"
#include "store/accountsettings.h"
#include "store/checklistmodel.h"
#include "store/datamodule.h"
#include "store/defaults.h"
#include "store/issuedchecks.h"
#include "store/layoutfields.h"
#include "store/register.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kSelectionCaption = QStringLiteral("Current Selected Check:");
const QString kChecked = QStringLiteral("checked");
// The bar shows one line; a selection longer than this is cut for display.
constexpr int kShownSelection = 400;

// The object name is repeated as the accessible description, so a tool that reads the
// accessibility tree can identify a widget even when its accessible name changes, as that of the
// void button does.
void describe(QWidget *w, const QString &objectName, const QString &accessibleName)
{
    w->setObjectName(objectName);
    w->setAccessibleDescription(objectName);
    w->setAccessibleName(accessibleName);
}

// The accessible name is the caption without its mnemonic mark: "&File" is announced as "File".
// The mark is removed from a copy, so the menu itself keeps its shortcut letter.
QMenu *addMenu(QMenuBar *bar, const QString &caption, const QString &objectName)
{
    QMenu *menu = bar->addMenu(caption);
    QString name = caption;
    describe(menu, objectName, name.remove(QLatin1Char('&')));
    return menu;
}

// A plain QWidget does not paint its palette's window colour unless autoFillBackground is on. The
// panel is returned without a parent; the layout it is added to gives it one.
QWidget *panel(const QString &name, const QColor &background)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    w->setAccessibleDescription(name);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    w->setPalette(p);
    return w;
}

struct OpenerEntry
{
    Opener which;
    const char *caption;
};

// These captions name a window in the "not available yet" message; the menus carry their own texts
// with mnemonics. An Opener missing here would leave that message without a name.
const QList<OpenerEntry> &openerEntries()
{
    static const QList<OpenerEntry> entries = {
        { Opener::CheckSetup, "Check Setup" },
        { Opener::LayoutSetup, "Layout Setup" },
        { Opener::PrinterCalibration, "Printer Calibration..." },
        { Opener::NewAccount, "New Account..." },
        { Opener::SelectAccount, "Select Account..." },
        { Opener::DeleteAccount, "Delete Account..." },
        { Opener::DuplicateAccount, "Duplicate Account" },
        { Opener::BackupAccount, "Backup Current Account" },
        { Opener::RestoreAccount, "Restore Account" },
        { Opener::Report, "Report" },
        { Opener::ImportChecks, "Import Checks" },
        { Opener::ExportCsv, "Export to csv file" },
        { Opener::PositivePay, "Positive Pay File..." },
        { Opener::About, "About Quillmoor ..." },
    };
    return entries;
}
} // namespace

// A QmError ends the command at the point of the throw, but the caller carries on after guarded
// returns. Callers use this to redraw the window whether or not the command succeeded. Other
// exception types pass through.
template<typename F> void TmainFrm::guarded(F &&command)
{
    try {
        command();
    } catch (const QmError &e) {
        Prompts::get().error(e.message());
    }
}

// The face, grid, selection bar and summary must exist before the dataset's signals are connected,
// since the handlers write to them. The account's settings are not read here; showEvent does that
// through ShowEveryone when the window first appears.
TmainFrm::TmainFrm(TDataModule1 &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_sortField(QStringLiteral("CheckID"))
    , m_sortOrder(QStringLiteral("desc"))
{
    setObjectName(QStringLiteral("mainFrm"));
    setAccessibleDescription(objectName());
    setWindowTitle(QStringLiteral("Quillmoor"));

    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    client->setAccessibleDescription(client->objectName());
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget *preview = panel(QStringLiteral("Panel1"), QColor(240, 240, 240));
    preview->setFixedHeight(370);
    buildPreview(preview);
    column->addWidget(preview);

    auto *actions = new QGroupBox(QStringLiteral("Check Actions"));
    describe(actions, QStringLiteral("Panel2"), QStringLiteral("Check Actions"));
    buildActions(actions);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 4);
    bar->addWidget(actions);
    column->addLayout(bar);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("Panel3"));
    list->setAccessibleDescription(list->objectName());
    buildList(list);
    column->addWidget(list, 1);

    setCentralWidget(client);
    installMenuEntryAccessibility();
    buildMenus();
    // The client area below the menu bar is 844 x 595.
    resize(844, 595 + menuBar()->sizeHint().height());

    // FormCreate
    m_face->setFieldText(int(LayoutRole::Date), Formats::shortDate(QDate::currentDate()));
    connect(m_dm.dsMain(), &CheckListModel::afterScroll, this, &TmainFrm::afterScroll);
    connect(m_dm.dsMain(), &QAbstractItemModel::dataChanged, this, &TmainFrm::showSummary);
    connect(m_dm.dsMain(), &QAbstractItemModel::modelReset, this, &TmainFrm::showSummary);
    connect(m_dm.dsMain(), &CheckListModel::listComplete, this, [this](bool replaced) {
        // Ticks name rows of the list that was replaced.
        if (replaced)
            emptySelection();
        showSelection();
    });
    // Gives the face a usable layout until the account's own positions are read.
    placeDefaultLayout();
    showSelection();
}

TmainFrm::~TmainFrm() = default;

void TmainFrm::buildPreview(QWidget *preview)
{
    auto *grid = new QGridLayout(preview);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto *corner = new TarnRulerCorner;
    describe(corner, QStringLiteral("TarnRulerCorner1"), QStringLiteral("Ruler corner"));
    m_rulerAcross = new TarnRuler(Qt::Horizontal);
    describe(m_rulerAcross, QStringLiteral("TarnRuler1"), QStringLiteral("Horizontal ruler, inches"));
    m_rulerDown = new TarnRuler(Qt::Vertical);
    describe(m_rulerDown, QStringLiteral("TarnRuler2"), QStringLiteral("Vertical ruler, inches"));
    m_face = new CheckFace;
    grid->addWidget(corner, 0, 0);
    // The horizontal ruler spans the face's column and the stretching one beside it. Extra width
    // therefore goes to the right of the face, and the face's left edge stays aligned with the
    // start of the ruler.
    grid->addWidget(m_rulerAcross, 0, 1, 1, 2);
    grid->addWidget(m_rulerDown, 1, 0);
    grid->addWidget(m_face, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    m_rulerDown->setFixedHeight(CheckFace::FaceHeight);
}

void TmainFrm::buildActions(QGroupBox *box)
{
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(4, 2, 4, 4);
    row->setSpacing(3);
    auto *after = new QLabel(QStringLiteral("Check After"));
    describe(after, QStringLiteral("Label1"), QStringLiteral("Check After"));
    m_date = new QDateEdit;
    describe(m_date, QStringLiteral("DateEdit1"), QStringLiteral("Check After"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(Formats::ShortDateFormat);
    // Set before dateChanged is connected. Otherwise the change would run GetCheckList while the
    // list, the selection bar and the grid have not been built.
    m_date->setDate(QDate::currentDate().addMonths(-1));
    // The date is chosen in the calendar, not typed.
    if (auto *edit = m_date->findChild<QLineEdit *>())
        edit->setReadOnly(true);
    after->setBuddy(m_date);
    connect(m_date, &QDateEdit::dateChanged, this, &TmainFrm::DateEdit1Change);
    row->addWidget(after);
    row->addWidget(m_date);

    // One row per button: object name, caption and handler. The loop below builds them from left
    // to right, so the order here is the order on screen.
    const struct
    {
        const char *name;
        const char *caption;
        void (TmainFrm::*handler)();
    } buttons[] = {
        { "btnNew", "New", &TmainFrm::btnNewClick },
        { "btnDelete", "Delete", &TmainFrm::btnDeleteClick },
        { "btnEdit", "Edit", &TmainFrm::btnEditClick },
        { "btnDuplicate", "Duplicate", &TmainFrm::btnDuplicateClick },
        { "btnSelectAll", "Select All", &TmainFrm::btnSelectAllClick },
        { "btnClear", "Clear", &TmainFrm::btnClearClick },
        { "btnRefreash", "Refresh", &TmainFrm::btnRefreashClick },
        { "btnPrint", "Print", &TmainFrm::btnPrintClick },
        { "btnPrintNoSt", "Print No Stubs", &TmainFrm::btnPrintNoStClick },
        // Reads "Unvoid" when every ticked check is void.
        { "btnVoid", "Void", &TmainFrm::btnVoidClick },
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption));
        describe(button, QString::fromLatin1(b.name), QString::fromLatin1(b.caption));
        button->setAutoDefault(false);
        // The void button is measured with its longer caption, so switching to "Unvoid" does not
        // outgrow it. The text gets 14 pixels of room and the button at least 52 in all: a 30
        // pixel caption gives 52, a 60 pixel one 74.
        const int text = button->fontMetrics().horizontalAdvance(
            button->objectName() == QLatin1String("btnVoid") ? QStringLiteral("Unvoid") : button->text());
        button->setMinimumWidth(std::max(52, text + 14));
        if (button->objectName() == QLatin1String("btnVoid"))
            m_voidButton = button;
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, b.handler);
        row->addWidget(button);
    }
    row->addStretch(1);
}

void TmainFrm::buildList(QWidget *list)
{
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_selectionBar = new QLabel;
    describe(m_selectionBar, QStringLiteral("STEdtIds"), kSelectionCaption);
    QFont bar(QStringLiteral("Cambria"));
    bar.setPixelSize(13);
    m_selectionBar->setFont(bar);
    m_selectionBar->setTextFormat(Qt::PlainText);
    m_selectionBar->setAutoFillBackground(true);
    m_selectionBar->setBackgroundRole(QPalette::Highlight);
    m_selectionBar->setForegroundRole(QPalette::HighlightedText);
    m_selectionBar->setContentsMargins(4, 2, 4, 2);
    // With the horizontal size hint ignored, a long list of IDs is clipped at the window's edge
    // instead of forcing the window wider.
    m_selectionBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(m_selectionBar);

    m_grid = new CheckGridModel(m_dm.dsMain(), this);
    m_view = new QTableView;
    describe(m_view, QStringLiteral("DBGrid1"), QStringLiteral("Checks"));
    m_view->setModel(m_grid);
    // The view does not take ownership of a column's delegate, so the delegate is given the view
    // as its parent.
    m_view->setItemDelegateForColumn(0, new TickDelegate(m_view));
    // No cell is edited in place: a click on column 0 flips the tick, and a double click on
    // another column opens the check editor.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->setTabKeyNavigation(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *titles = m_view->horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    // Fitting a column looks at the rows in view only, however long the list.
    titles->setResizeContentsPrecision(0);
    for (int c = 0; c < CheckGridModel::gridColumns().size(); ++c)
        m_view->setColumnWidth(c, CheckGridModel::gridColumns().at(c).width);
    QHeaderView *rows = m_view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    rows->setFixedWidth(14);
    // Matches the sort order set in the constructor, CheckID descending, where image 1 is the
    // descending arrow. The first list is loaded without a title click, so the arrow has to be set
    // by hand.
    m_grid->setTitleImage(m_grid->columnOfField(QStringLiteral("CheckID")), 1);
    connect(titles, &QHeaderView::sectionClicked, this, [this](int c) { guarded([&] { DBGrid1TitleClick(c); }); });
    // The order counts: flipTick changes the dataset's flag, then DBGrid1CellClick reads that flag
    // to add or remove the row. If storing the tick throws, the second step is skipped and the
    // selection stays as it was.
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        guarded([&] {
            if (index.column() == 0)
                flipTick(index.row());
            DBGrid1CellClick(index);
        });
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() != 0)
            btnEditClick();
    });
    // Connected after setModel, which creates the selection model used here. During a reload the
    // view's current row also moves; m_loading keeps such moves from being written back to the
    // dataset.
    connect(
        m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
            if (!m_loading && current.isValid())
                m_dm.dsMain()->setCurrentRow(current.row());
        });
    // Two objects are watched because key presses arrive at the view itself while paint events
    // arrive at its viewport.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    column->addWidget(m_view, 1);

    m_summary = new QLabel;
    describe(m_summary, QStringLiteral("lblSummary"), QString());
    m_summary->setContentsMargins(4, 2, 4, 2);
    column->addWidget(m_summary);

    auto *newCheck = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(newCheck, &QShortcut::activated, this, &TmainFrm::btnNewClick);
    setTabOrder(m_date, findChild<QPushButton *>(QStringLiteral("btnNew")));
    setTabOrder(findChild<QPushButton *>(QStringLiteral("btnPrintNoSt")), m_view);
}

QAction *TmainFrm::menuEntry(QMenu *menu, const QString &caption, const char *name)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The action keeps just the Opener value, and open looks up the callback when the entry is chosen.
// Openers can therefore be installed or replaced after the menus are built.
void TmainFrm::wireOpener(QAction *action, Opener which)
{
    connect(action, &QAction::triggered, this, [this, which] { open(which); });
}

void TmainFrm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setAccessibleDescription(bar->objectName());

    QMenu *file = addMenu(bar, QStringLiteral("&File"), QStringLiteral("MenuItem1"));
    connect(menuEntry(file, QStringLiteral("E&xit"), "MenuItem2"), &QAction::triggered, this, &QWidget::close);

    QMenu *settings = addMenu(bar, QStringLiteral("&Settings"), QStringLiteral("MenuItem3"));
    wireOpener(menuEntry(settings, QStringLiteral("&Check Setup"), "MenuItem4"), Opener::CheckSetup);
    wireOpener(menuEntry(settings, QStringLiteral("&Layout Setup"), "MenuItem5"), Opener::LayoutSetup);
    wireOpener(menuEntry(settings, QStringLiteral("&Printer Calibration..."), "MenuPrinterCalibration"),
        Opener::PrinterCalibration);

    QMenu *accounts = addMenu(bar, QStringLiteral("&Accounts"), QStringLiteral("MenuItem6"));
    wireOpener(menuEntry(accounts, QStringLiteral("&New Account..."), "MenuItem15"), Opener::NewAccount);
    wireOpener(menuEntry(accounts, QStringLiteral("&Select Account..."), "MenuItem16"), Opener::SelectAccount);
    wireOpener(menuEntry(accounts, QStringLiteral("&Delete Account..."), "MenuItem17"), Opener::DeleteAccount);
    wireOpener(menuEntry(accounts, QStringLiteral("D&uplicate Account"), "MenuItem19"), Opener::DuplicateAccount);
    accounts->addSeparator();
    wireOpener(menuEntry(accounts, QStringLiteral("&Backup Current Account"), "MenuItem18"), Opener::BackupAccount);
    wireOpener(menuEntry(accounts, QStringLiteral("&Restore Account"), "MenuItem20"), Opener::RestoreAccount);

    // Sits directly on the menu bar without a menu below it, so choosing it triggers the opener at
    // once.
    QAction *report = bar->addAction(QStringLiteral("&Report"));
    report->setObjectName(QStringLiteral("MenuItem11"));
    wireOpener(report, Opener::Report);

    QMenu *order = addMenu(bar, QStringLiteral("&Order Checks"), QStringLiteral("MenuItem12"));
    const auto webEntry = [this, order](WebLinks::Page page, const char *name) {
        connect(menuEntry(order, WebLinks::caption(page), name), &QAction::triggered, this,
            [page] { WebLinks::open(page); });
    };
    webEntry(WebLinks::Page::OrderChecks, "MenuItem13");
    webEntry(WebLinks::Page::SpecialOrders, "MenuItem14");
    order->addSeparator();
    // The names are handed out in the order of the products. The remainder keeps the index inside
    // the array of four; a fifth product would get the first name again.
    int n = 0;
    static const char *const productNames[] = { "MenuItem21", "MenuItem22", "MenuItem23", "MenuItem24" };
    for (WebLinks::Page page : WebLinks::products())
        webEntry(page, productNames[n++ % 4]);

    QMenu *exchange = addMenu(bar, QStringLiteral("&Import/Export"), QStringLiteral("MenuItem27"));
    wireOpener(menuEntry(exchange, QStringLiteral("&Import Checks"), "MenuItem28"), Opener::ImportChecks);
    wireOpener(menuEntry(exchange, QStringLiteral("&Export to csv file"), "MenuItem29"), Opener::ExportCsv);
    exchange->addSeparator();
    wireOpener(menuEntry(exchange, QStringLiteral("&Positive Pay File..."), "mnuPositivePay"), Opener::PositivePay);

    QMenu *help = addMenu(bar, QStringLiteral("&Help"), QStringLiteral("MenuItem30"));
    wireOpener(menuEntry(help, QStringLiteral("&About Quillmoor ..."), "MenuItem25"), Opener::About);
    connect(menuEntry(help, QStringLiteral("Quillmoor &Help"), "MenuItem26"), &QAction::triggered, this,
        [] { WebLinks::open(WebLinks::Page::Help); });
}

// A second call for the same window replaces the first. An empty callback counts as none, and open
// then reports the entry as not available.
void TmainFrm::setOpener(Opener which, WindowOpener opener)
{
    m_openers.insert(int(which), std::move(opener));
}

void TmainFrm::setEditorOpener(EditorOpener opener)
{
    m_editor = std::move(opener);
}

void TmainFrm::setBackupReminder(ReminderOpener opener)
{
    m_reminder = std::move(opener);
}

void TmainFrm::setPrintHook(PrintHook hook)
{
    m_print = std::move(hook);
}

QString TmainFrm::openerCaption(Opener which)
{
    for (const OpenerEntry &e : openerEntries()) {
        if (e.which == which)
            return QString::fromLatin1(e.caption);
    }
    return QString();
}

void TmainFrm::notAvailable(const QString &caption)
{
    Prompts::get().information(QStringLiteral("%1 is not available yet.").arg(caption));
}

// Runs the installed window, then refreshes as much as that window can have changed. The callback
// is taken as a copy, so replacing the entry while it runs does not destroy it. If it throws, the
// refresh is skipped and the error is shown.
void TmainFrm::open(Opener which)
{
    const WindowOpener opener = m_openers.value(int(which));
    if (!opener) {
        notAvailable(openerCaption(which));
        return;
    }
    guarded([&] {
        // Remembered before the window runs, because comparing the file afterwards is how an
        // account switch is noticed.
        const QString before = m_dm.currentFile();
        opener(this);
        switch (which) {
        case Opener::SelectAccount:
            // A window left without a change keeps the register as it was:
            // its ticks, its filter date.
            if (m_dm.currentFile() == before)
                break;
            // ShowEveryone sets a title of its own through refreshTitle, so the wording below has
            // to be applied after it.
            ShowEveryone();
            // The account window words the title its own way once it has switched.
            setWindowTitle(QStringLiteral("Quillmoor,current account:") + m_dm.AccountName()
                + QStringLiteral(", Database Directory:") + databaseDirText());
            break;
        case Opener::NewAccount:
        case Opener::DeleteAccount:
        case Opener::DuplicateAccount:
            // Cancelling, or deleting an account that is not the open one, leaves the current file
            // alone. The list and its ticks then stay as they are.
            if (m_dm.currentFile() != before)
                ShowEveryone();
            break;
        case Opener::CheckSetup:
            // Settings can change without the file name changing, so the face and list are
            // reloaded without a comparison.
            ShowEveryone();
            break;
        case Opener::LayoutSetup:
            // New positions affect the face alone; the list is not reloaded, and the ticks
            // survive.
            FetchXandYPos();
            break;
        case Opener::ImportChecks:
            GetCheckList();
            break;
        default:
            break;
        }
    });
}

// Joins the ticked checks' IDs in the order they were ticked, for instance "15,9,12", and gives an
// empty text when nothing is ticked. Deleting and printing both use this form. The rows are
// resolved now, so they must still belong to the list on screen.
QString TmainFrm::CheckIDs() const
{
    QStringList ids;
    ids.reserve(m_selection.size());
    for (int row : m_selection)
        ids << m_dm.dsMain()->checkId(row);
    return ids.join(QLatin1Char(','));
}

// Clears the window's record of the ticks, rows and total together, because the total is kept by
// adding and subtracting and would otherwise drift from the rows. The dataset's own flags are not
// touched.
void TmainFrm::emptySelection()
{
    m_selection.clear();
    m_selectionCents = 0;
}

// There is no test for a row already present; the caller adds a row just after its flag has turned
// to "1".
void TmainFrm::appendToSelection(int row)
{
    m_selection << row;
    m_selectionCents += m_dm.dsMain()->amountCents(row);
}

void TmainFrm::removeFromSelection(const QString &id)
{
    const CheckListModel *ds = m_dm.dsMain();
    // Walks backwards so that removing an entry does not shift the ones still to be looked at.
    // Each entry with this ID goes, and its amount leaves the total with it.
    for (qsizetype i = m_selection.size() - 1; i >= 0; --i) {
        const int row = m_selection.at(i);
        if (ds->checkId(row) == id) {
            m_selectionCents -= ds->amountCents(row);
            m_selection.removeAt(i);
        }
    }
}

void TmainFrm::showSelection()
{
    QString ids = CheckIDs();
    // Shortens the displayed copy alone. Deleting and printing ask CheckIDs again and get the full
    // list.
    if (ids.size() > kShownSelection)
        ids = ids.left(kShownSelection) + QStringLiteral("…");
    m_selectionBar->setText(kSelectionCaption + ids);
    m_selectionBar->setAccessibleName(m_selectionBar->text());
    showSummary();
}

void TmainFrm::showSummary()
{
    const int listed = m_dm.dsMain()->rowCount();
    // While rows are still being read the count would be too low, so a waiting text stands in. The
    // early return also leaves the void button's caption as it was.
    if (!m_dm.dsMain()->isComplete()) {
        m_summary->setText(QStringLiteral("Listing the checks..."));
        m_summary->setAccessibleName(m_summary->text());
        return;
    }
    QString text = QStringLiteral("%1 of %2 ticked, total $%3")
                       .arg(m_selection.size())
                       .arg(listed)
                       .arg(Formats::groupedCents(m_selectionCents));
    const CheckListModel::TickedIssues issues = m_dm.dsMain()->tickedIssues();
    if (issues.printed > 0 || issues.voided > 0)
        text += QStringLiteral("; %1 printed, %2 void").arg(issues.printed).arg(issues.voided);
    m_summary->setText(text);
    m_summary->setAccessibleName(m_summary->text());
    // One button voids, or takes the void off when every ticked check is void.
    const bool allVoid = !m_selection.isEmpty() && issues.voided == int(m_selection.size());
    const QString caption = allVoid ? QStringLiteral("Unvoid") : QStringLiteral("Void");
    if (m_voidButton && m_voidButton->text() != caption) {
        m_voidButton->setText(caption);
        m_voidButton->setAccessibleName(caption);
    }
}

// A failure comes back as text, so the title can still be set and building it does not raise a
// second error on top of the one being handled.
QString TmainFrm::databaseDirText() const
{
    try {
        return m_dm.GetDBDir();
    } catch (const QmError &e) {
        return e.message();
    }
}

void TmainFrm::refreshTitle()
{
    setWindowTitle(QStringLiteral("Quillmoor, Current account:") + m_dm.AccountName()
        + QStringLiteral(", Database Directory:") + databaseDirText());
}

// Moves the view to the dataset's current row and keeps the column the user was in. The selection
// is tested as well as the row, because after a reset or a cleared selection the right row can be
// current without being highlighted.
void TmainFrm::followCurrentRow()
{
    const int row = m_dm.dsMain()->currentRow();
    if (row < 0)
        return;
    const QModelIndex current = m_view->currentIndex();
    const QModelIndex target = m_grid->index(row, current.isValid() ? current.column() : 0);
    if (current.row() != row || !m_view->selectionModel()->isRowSelected(row, QModelIndex())) {
        m_view->selectionModel()->setCurrentIndex(
            target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_view->scrollTo(target);
}

void TmainFrm::afterScroll()
{
    // A reload moves the dataset through intermediate rows. GetCheckList and btnRefreashClick
    // follow the row and fill the face themselves when they are done, so the signals in between
    // are ignored.
    if (m_loading)
        return;
    followCurrentRow();
    LoadCheckData();
}

// Closes the dataset, drops the ticks and opens it again with the date and sort order in force.
// Without an account it stays closed, and the face falls back to sample texts. Errors are passed
// on, so callers wrap this in guarded or handle them on their own.
void TmainFrm::GetCheckList()
{
    CheckListModel *ds = m_dm.dsMain();
    m_loading = true;
    try {
        if (ds->isOpen())
            ds->close();
        emptySelection();
        if (m_dm.hasAccount()) {
            RegisterStore::setListQuery(*ds, m_date->date(), m_sortField, m_sortOrder);
            ds->open();
        }
    } catch (...) {
        // The flag must be cleared before rethrowing, or later row changes would be ignored. The
        // bar and the face are redrawn too, so that they do not show checks of a list that failed
        // to open.
        m_loading = false;
        showSelection();
        LoadCheckData();
        throw;
    }
    m_loading = false;
    showSelection();
    followCurrentRow();
    LoadCheckData();
}

// Brings the whole window in line with the open account: filter date, bank texts, pictures, check
// number, MICR line, list, title and layout. Without an account the default-constructed settings
// are shown. A throw from the list leaves the steps after it undone.
void TmainFrm::ShowEveryone()
{
    AccountSettings settings;
    if (m_dm.hasAccount()) {
        const QString file = m_dm.currentFile();
        std::optional<AccountSettings> read = readAccountSettings(file);
        // When no settings can be read, InitBankData is run and reading is tried once more. If
        // that also gives nothing, the defaults declared above are used.
        if (!read) {
            m_dm.InitBankData(file);
            read = readAccountSettings(file);
        }
        if (read)
            settings = *read;
    }
    {
        // The list is loaded below, once.
        const QSignalBlocker quiet(m_date);
        m_date->setDate(QDate::currentDate().addMonths(-1));
    }
    // Empty parts are kept in the join, so a missing second line leaves a gap and the lines below
    // it hold their places.
    m_face->setFieldText(int(LayoutRole::BankInformation),
        QStringList { settings.bankName, settings.bankInfo1, settings.bankInfo2, settings.bankInfo3 }.join(
            Face::LineBreak));
    m_face->setFieldText(int(LayoutRole::BankTransitCode), settings.transitCode);
    m_face->setFieldText(int(LayoutRole::CompanyName), QStringLiteral("Payer Name"));
    m_face->setFieldText(
        int(LayoutRole::CompanyAddr), QStringLiteral("Payer Address") + Face::LineBreak + Face::LineBreak);

    const QString workDir = m_dm.GetWorkDir();
    // The signature is kept in a member because print hands the same picture to the print hook;
    // the logo goes to the face alone.
    m_signature = LoadAccountPicture(settings.signature, workDir);
    m_face->setPicture(int(LayoutRole::Signature), m_signature);
    m_face->setPicture(int(LayoutRole::Logo), LoadAccountPicture(settings.logo, workDir));

    const int checkNo = int(LayoutRole::CheckNumber);
    const int micr = int(LayoutRole::Micr);
    // Has to come before the MICR line, which reads the check number back from the face.
    m_face->setFieldText(checkNo, m_dm.ReservedCheckNo());
    // In this code a set noDisplayMicr is what makes the line appear. When it is not set, the
    // field is both emptied and hidden, so no text of the previous account remains in it.
    if (settings.noDisplayMicr) {
        m_face->setFieldText(micr, micrLine(m_face->fieldText(checkNo), settings.bankRouteNo, settings.bankAccountNo));
        m_face->setFieldVisible(micr, true);
    } else {
        m_face->setFieldText(micr, QString());
        m_face->setFieldVisible(micr, false);
    }

    // The list is loaded before the columns are fitted, because fitColumns measures the rows in
    // view.
    GetCheckList();
    refreshTitle();
    FetchXandYPos();
    fitColumns();
}

void TmainFrm::fitColumns()
{
    // Wide enough for the titles and the rows in view; never narrower than
    // the grid's design, and a column the user widened stays so.
    QHeaderView *titles = m_view->horizontalHeader();
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        // Takes the wider of title and visible contents, up to 260 pixels. A column of 87 that
        // needs 120 grows to 120, one that needs 400 stops at 260, and one the user drew to 300 is
        // left alone. The cast is there because QTableView makes sizeHintForColumn protected while
        // its base class has it public.
        const int wanted = std::min(
            260, std::max(titles->sectionSizeHint(c), static_cast<QAbstractItemView *>(m_view)->sizeHintForColumn(c)));
        if (m_view->columnWidth(c) < wanted)
            m_view->setColumnWidth(c, wanted);
    }
}

// Places the built-in positions, leaving out the stub fields, since the preview shows the check
// part alone.
void TmainFrm::placeDefaultLayout()
{
    for (const LayoutField &f : Defaults::layout()) {
        if (!isStubRole(f.id))
            m_face->placeField(f);
    }
}

void TmainFrm::FetchXandYPos()
{
    if (!m_dm.hasAccount()) {
        placeDefaultLayout();
        return;
    }
    for (const LayoutField &f : readCheckFaceFields(m_dm.currentFile())) {
        // Field numbers are read from the account's file, so those outside 1 to LayoutRoleCount
        // are passed over instead of being given to the face.
        if (f.id < 1 || f.id > LayoutRoleCount)
            continue;
        m_face->placeField(f);
    }
}

// Fills the face from the dataset's current row, or with sample texts when there is none.
// m_faceRow records which row was tried, and DBGrid1CellClick uses it to avoid filling the face a
// second time for the same click.
void TmainFrm::LoadCheckData()
{
    const CheckListModel *ds = m_dm.dsMain();
    const int row = ds->currentRow();
    m_faceRow = -1;
    if (!ds->isOpen() || ds->rowCount() == 0 || row < 0) {
        m_reportedDraft.clear();
        m_face->setFieldTexts(Face::sampleTexts(m_dm.ReservedCheckNo(), QDate::currentDate()));
        return;
    }
    FaceTexts texts;
    // Set before the draft is read, so a draft that fails also counts as handled and the click
    // that led to it does not report the error again.
    m_faceRow = row;
    // Combines the account file and the ID, because the same ID can occur in two accounts and each
    // should report its own failure.
    const QString draft = m_dm.currentFile() + QLatin1Char('\n') + ds->checkId(row);
    try {
        Face::fillFromDraft(ds->draft(row), &texts);
    } catch (const QmError &e) {
        // What was read before the failure is shown, the rest stays.
        m_face->setFieldTexts(texts);
        // Once per visit of the draft: a reload that lands on it again stays quiet.
        if (draft != m_reportedDraft) {
            m_reportedDraft = draft;
            Prompts::get().error(e.message());
        }
        return;
    }
    // Once another draft has been shown properly, coming back to the faulty one reports it again.
    m_reportedDraft.clear();
    m_face->setFieldTexts(texts);
}

// Changes the dataset's flag and nothing else. The window's rows and total follow when
// DBGrid1CellClick is called afterwards for the same row, as the mouse and Space handlers do.
void TmainFrm::flipTick(int row)
{
    CheckListModel *ds = m_dm.dsMain();
    if (row < 0 || row >= ds->rowCount())
        return;
    ds->setText(row, kChecked, ds->isTicked(row) ? QStringLiteral("0") : QStringLiteral("1"));
}

void TmainFrm::DBGrid1CellClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The row change that the click made has already filled the face; once
    // is enough (a draft the face cannot show would report twice).
    if (m_faceRow != index.row())
        LoadCheckData();
    if (index.column() != 0)
        return;
    const CheckListModel *ds = m_dm.dsMain();
    if (ds->rowCount() == 0)
        return;
    const int row = index.row();
    // Goes by the stored flag instead of toggling its own record, so the selection follows what
    // the dataset really holds after the click.
    if (ds->text(row, kChecked) == QLatin1String("1"))
        appendToSelection(row);
    else
        removeFromSelection(ds->checkId(row));
    showSelection();
}

// A click on the sorted column reverses its order, and a click on another starts that one
// ascending. From the initial CheckID descending, "Serial Number" gives CheckID ascending, while
// "Memo" gives Memo ascending. The "Printed" column has no field and is left before anything
// changes.
void TmainFrm::DBGrid1TitleClick(int column)
{
    const QString field = m_grid->fieldName(column);
    if (field.isEmpty())
        return;
    m_grid->clearTitleImages();
    if (field == m_sortField) {
        m_sortOrder = m_sortOrder.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0 ? QStringLiteral("asc")
                                                                                           : QStringLiteral("desc");
    } else {
        m_sortField = field;
        m_sortOrder = QStringLiteral("asc");
    }
    m_grid->setTitleImage(column, m_sortOrder.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0 ? 0 : 1);
    // The arrow takes room beside the title; the column widens to keep both.
    fitColumns();
    // Sorting is done by the query, so the list is read again. Row numbers then mean other checks,
    // and the ticks are dropped on the way.
    GetCheckList();
}

void TmainFrm::DateEdit1Change()
{
    guarded([&] { GetCheckList(); });
}

// Ticks the whole list, including rows not read yet. The old ticks are dropped first and the
// remaining rows fetched before anything is marked; if fetching fails, the selection is left empty
// and the error is shown.
void TmainFrm::btnSelectAllClick()
{
    CheckListModel *ds = m_dm.dsMain();
    emptySelection();
    try {
        ds->fetchRest();
    } catch (const QmError &e) {
        showSelection();
        Prompts::get().error(e.message());
        return;
    }
    const int n = ds->rowCount();
    if (n > 0) {
        ds->setAllChecked(true);
        m_selection.reserve(n);
        for (int row = 0; row < n; ++row)
            m_selection << row;
        // Taken from the dataset in one go, after its flags are set, instead of adding up the
        // amounts row by row.
        m_selectionCents = ds->tickedCents();
        // Makes the last check current, which moves the list and the preview there.
        ds->setCurrentRow(n - 1);
    }
    showSelection();
}

// Ticks are recorded twice, as rows and total here and as flags in the dataset, so both are
// cleared.
void TmainFrm::btnClearClick()
{
    emptySelection();
    m_dm.dsMain()->setAllChecked(false);
    showSelection();
}

// Reads the list again with the query already in force, unlike GetCheckList, which sets a new one
// from the date and sort order. With a closed dataset just the ticks are dropped.
void TmainFrm::btnRefreashClick()
{
    guarded([&] {
        CheckListModel *ds = m_dm.dsMain();
        emptySelection();
        if (ds->isOpen()) {
            m_loading = true;
            try {
                ds->refresh();
            } catch (...) {
                // Left set, the flag would keep the preview and the row highlight from following
                // any later move.
                m_loading = false;
                throw;
            }
            m_loading = false;
            followCurrentRow();
            LoadCheckData();
        }
        showSelection();
    });
}

// Deletes the ticked checks after one question, which also names those already printed or void. If
// the store throws, the list is not reloaded and the ticks remain for another try.
void TmainFrm::btnDeleteClick()
{
    if (m_selection.isEmpty()) {
        Prompts::get().information(QStringLiteral("Please Selected the Checks to DELETE."));
        return;
    }
    QString question = QStringLiteral("Are you sure to delete the selected check?");
    // A printed or voided check is out in the world: say so before its draft goes.
    const CheckListModel *ds = m_dm.dsMain();
    int printed = 0;
    int voided = 0;
    // Voided checks are left out here so that one printed first and voided later is counted once,
    // under void. With three printed of which one is void, the question says 2 printed and 1 void.
    const QString printedNumbers = tickedNumbers(
        [ds](int row) { return !ds->issueState(row).voided && ds->issueState(row).printed(); }, &printed);
    const QString voidNumbers = tickedNumbers([ds](int row) { return ds->issueState(row).voided; }, &voided);
    // The last two texts are filled in by a single arg call, so a percent sign inside a check
    // number is not taken for a placeholder.
    if (printed > 0)
        question += QStringLiteral("\n\n%1 of them %2 printed: %3.")
                        .arg(printed)
                        .arg(printed == 1 ? QStringLiteral("was") : QStringLiteral("were"), printedNumbers);
    if (voided > 0)
        question += QStringLiteral("\n\n%1 of them %2 void: %3.")
                        .arg(voided)
                        .arg(voided == 1 ? QStringLiteral("is") : QStringLiteral("are"), voidNumbers);
    if (printed > 0 || voided > 0)
        question += QStringLiteral("\nThe print log keeps their record, and positive-pay files still list them.");
    if (!Prompts::get().confirm(QStringLiteral("Delete check"), question))
        return;
    guarded([&] {
        // The IDs are read from the ticked rows before GetCheckList empties the selection.
        RegisterStore::deleteChecks(m_dm.currentFile(), CheckIDs());
        GetCheckList();
    });
}

// Mode 0 starts a new check, 1 edits and 2 duplicates. The last two work on the list's current
// row, not on the ticked ones. After the editor returns, the list is reloaded whatever was done in
// it, which also drops the ticks.
void TmainFrm::openEditor(int mode, const QString &caption)
{
    if (!m_editor) {
        notAvailable(QStringLiteral("The check editor"));
        return;
    }
    EditorRequest request;
    request.EditMode = mode;
    request.caption = caption;
    if (mode != 0) {
        const CheckListModel *ds = m_dm.dsMain();
        if (!ds->isOpen() || ds->rowCount() == 0) {
            Prompts::get().information(QStringLiteral("Please Selected just ONE Check to edit."));
            return;
        }
        // With rows listed but none current, the row is -1 and the first check is taken.
        request.EditCheckID = ds->checkId(std::max(0, ds->currentRow()));
    }
    guarded([&] {
        m_editor(this, request);
        GetCheckList();
    });
}

void TmainFrm::btnNewClick()
{
    openEditor(0, QStringLiteral("Add New Check"));
}

void TmainFrm::btnEditClick()
{
    openEditor(1, QStringLiteral("Edit Check"));
}

void TmainFrm::btnDuplicateClick()
{
    openEditor(2, QStringLiteral("Duplicate Check"));
}

// Hands the ticked IDs, the list's sort order and the signature to the installed hook. An empty
// selection is not stopped here, so the hook must be ready for an empty CheckIDs.
void TmainFrm::print(bool noStubs)
{
    if (!m_print) {
        notAvailable(QStringLiteral("Printing"));
        return;
    }
    PrintRequest request;
    request.noStubs = noStubs;
    request.CheckIDs = CheckIDs();
    request.SortField = m_sortField;
    request.SortOrder = m_sortOrder;
    request.Signature = m_signature;
    guarded([&] { m_print(this, request); });
    // A print that went out shows in the "Printed" column; the ticks stay.
    refreshIssueStates();
}

// Reads the print and void states again without reopening the list, so ticks and current row can
// stay. The summary is redrawn even after an error, and with it the caption of the void button.
void TmainFrm::refreshIssueStates()
{
    guarded([&] { m_dm.dsMain()->refreshIssueStates(); });
    showSummary();
}

// IDs that are not whole numbers are left out, so the result can be shorter than the selection.
QList<qint64> TmainFrm::tickedIds() const
{
    QList<qint64> ids;
    for (int row : m_selection) {
        bool whole = false;
        const qint64 id = m_dm.dsMain()->checkId(row).toLongLong(&whole);
        if (whole)
            ids << id;
    }
    return ids;
}

// Lists the check numbers of the ticked rows that pass keep, for use in a question. At most 12 are
// named but all are counted: 15 matches give 12 numbers and " and 3 more". A check without a
// number appears by its ID, and count may be null.
QString TmainFrm::tickedNumbers(const std::function<bool(int row)> &keep, int *count) const
{
    constexpr int named = 12;
    QStringList numbers;
    int n = 0;
    for (int row : m_selection) {
        if (!keep(row))
            continue;
        if (++n <= named) {
            const QString no = m_dm.dsMain()->text(row, QStringLiteral("CheckNo"));
            numbers << (no.isEmpty() ? QStringLiteral("CheckID ") + m_dm.dsMain()->checkId(row) : no);
        }
    }
    if (count)
        *count = n;
    QString text = numbers.join(QStringLiteral(", "));
    if (n > named)
        text += QStringLiteral(" and %1 more").arg(n - named);
    return text;
}

// Voids the ticked checks after asking for a reason, which may be empty. The question counts those
// not yet void, while the IDs passed on are those of the whole selection. When none is left to
// void, the command becomes an unvoid, in step with the button's caption.
void TmainFrm::btnVoidClick()
{
    if (m_selection.isEmpty()) {
        Prompts::get().information(QStringLiteral("Please select the checks to void."));
        return;
    }
    const CheckListModel *ds = m_dm.dsMain();
    int count = 0;
    const QString numbers = tickedNumbers([ds](int row) { return !ds->issueState(row).voided; }, &count);
    if (count == 0) {
        // Every ticked check is void: the button reads "Unvoid".
        btnUnvoidClick();
        return;
    }
    QString reason;
    if (!Prompts::get().askText(QStringLiteral("Void checks"),
            QStringLiteral("Void %1 ticked %2: %3?\nA void check stays in the register and cannot be printed.\n\n"
                           "Reason (may be left empty):")
                .arg(count)
                .arg(count == 1 ? QStringLiteral("check") : QStringLiteral("checks"), numbers),
            reason))
        return;
    // guarded covers the store call alone, so the states are read again below even if voiding
    // fails.
    guarded([&] {
        IssuedChecks::voidChecks(m_dm.currentFile(), tickedIds(), reason.trimmed(), QDateTime::currentDateTime());
    });
    refreshIssueStates();
}

// Counts the void checks among the ticked ones and asks before lifting them. The store may refuse
// when a void has already been reported to the bank; each refused check is then listed with the
// file and day.
void TmainFrm::btnUnvoidClick()
{
    if (m_selection.isEmpty()) {
        Prompts::get().information(QStringLiteral("Please select the checks to unvoid."));
        return;
    }
    const CheckListModel *ds = m_dm.dsMain();
    int count = 0;
    const QString numbers = tickedNumbers([ds](int row) { return ds->issueState(row).voided; }, &count);
    if (count == 0) {
        Prompts::get().information(QStringLiteral("None of the ticked checks is void."));
        return;
    }
    if (!Prompts::get().confirm(QStringLiteral("Unvoid checks"),
            QStringLiteral("Take the void off %1 ticked %2: %3? They can then be printed again.")
                .arg(count)
                .arg(count == 1 ? QStringLiteral("check") : QStringLiteral("checks"), numbers)))
        return;
    guarded([&] {
        const IssuedChecks::UnvoidOutcome done = IssuedChecks::unvoidChecks(m_dm.currentFile(), tickedIds());
        if (!done.refused.isEmpty()) {
            QStringList lines;
            for (const IssuedChecks::SentVoid &s : done.refused)
                lines << QStringLiteral("%1 was sent to the bank as void in %2 on %3.")
                             .arg(s.checkNo, s.fileName, IssuedChecks::shownDay(s.sentAt));
            Prompts::get().information(lines.join(QLatin1Char('\n'))
                + QStringLiteral("\nA void the bank knows of stays void. Nothing was changed."));
        }
    });
    refreshIssueStates();
}

void TmainFrm::btnPrintClick()
{
    print(false);
}

void TmainFrm::btnPrintNoStClick()
{
    print(true);
}

// Runs its setup on the first showing alone. Spontaneous events come from the window system, for
// instance when a minimised window is restored, and must not reset the list and its filter date.
void TmainFrm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    // Moves the window by the distance between the two centres. With the screen's centre at (960,
    // 540), the frame's at (500, 400) and the window at (80, 60), it goes to (540, 200).
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - frameGeometry().center() + pos());
    guarded([&] { ShowEveryone(); });
    // A window that is never painted (started minimised) takes the verdict all the same.
    QTimer::singleShot(250, this, [this] { settleDamageCheck(); });
    // The list's keys (Space, Enter, Delete) work from the start.
    m_view->setFocus();
}

// Closing is refused at first and accepted after the reminder, or the plain question in its place,
// has said yes. If the reminder throws, the refusal stands and the window stays open.
void TmainFrm::closeEvent(QCloseEvent *event)
{
    // The program ends only through the backup reminder.
    event->ignore();
    bool end = false;
    if (m_reminder) {
        end = m_reminder(this);
    } else {
        end = Prompts::get().confirm(QStringLiteral("Backup reminder"),
            QStringLiteral("The backup reminder is not available yet. Quit Quillmoor now?"));
    }
    if (end) {
        // exit has an effect only while an event loop is running, hence the test of the loop
        // level.
        event->accept();
        // exit(), not quit(): quit() would ask this window to close again.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
    }
}

// Called from both the first paint and a timer in showEvent. Whichever comes first takes the
// verdict, and the other finds nothing unsettled and returns.
void TmainFrm::settleDamageCheck()
{
    if (!m_dm.damageCheckUnsettled())
        return;
    try {
        m_dm.settleDamageCheck();
    } catch (const QmError &e) {
        // The damaged account is closed again: the window shows none, also
        // behind the message.
        guarded([&] { ShowEveryone(); });
        Prompts::get().error(e.message());
    }
}

// Uses paint events of the list as a sign that rows are on screen, and handles the list's own
// keys. Paint events are passed on; a handled key returns true, so the table view does not act on
// it as well.
bool TmainFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Paint && m_dm.damageCheckUnsettled()
        && !m_settlePending) {
        // The account's damage check ran while the window was built; its
        // verdict is taken once the first rows are on screen, before any key
        // or click is handled.
        m_settlePending = true;
        QTimer::singleShot(0, this, [this] {
            m_settlePending = false;
            settleDamageCheck();
        });
    }
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Paint && !m_restPending
        && !m_dm.dsMain()->isComplete()) {
        // A long list shows its first rows at once; the rest is read as soon
        // as they are on screen.
        m_restPending = true;
        QTimer::singleShot(0, this, [this] {
            m_restPending = false;
            guarded([&] { m_dm.dsMain()->fetchRest(); });
        });
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Combinations with Ctrl or Alt belong to shortcuts and menus; Shift is not filtered out,
        // so Shift+Delete still deletes.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return QMainWindow::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Space: {
            // Space works on the current row from any column and takes the same two steps as a
            // click on its tick box, so selection and total stay in line.
            const QModelIndex current = m_view->currentIndex();
            if (current.isValid()) {
                guarded([&] {
                    flipTick(current.row());
                    DBGrid1CellClick(m_grid->index(current.row(), 0));
                });
            }
            return true;
        }
        case Qt::Key_Delete:
            btnDeleteClick();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Does the same as a double click: it opens the current check, whatever is ticked.
            btnEditClick();
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
