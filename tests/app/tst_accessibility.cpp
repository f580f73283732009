/*
 * Opens the program's windows and compares what Qt's accessibility interface reports about their
 * controls and menu entries with the object names and the visible texts. init() sets up a work
 * folder, a prompt recorder and a data module before each test row, and cleanup() takes them down.
 * openers() maps a row name to a function that creates a window; controlsAreNamed() runs once per
 * entry, and findings() gathers the shortcomings as texts, so one run reports them together.
 * menuEntriesAreNamed() walks the menu bar by itself, because menu entries are actions and not
 * widgets.
 */
#include "exchange/aboutfrm.h"
#include "exchange/backupfrm.h"
#include "exchange/checkreportfrm.h"
#include "exchange/exportfrm.h"
#include "exchange/importcheckfrm.h"
#include "exchange/inputmappingfrm.h"
#include "exchange/newaccountfrm.h"
#include "exchange/restoredatabasefrm.h"
#include "exchange/selectaccountfrm.h"
#include "fonts/micrfont.h"
#include "register/categoryfrm.h"
#include "register/categoryinputfrm.h"
#include "register/mainfrm.h"
#include "register/newmiscfrm.h"
#include "render/alignment.h"
#include "render/face/bankaccountfrm.h"
#include "render/preview/reportpreview.h"
#include "render/report.h"
#include "setup/chksetupfrm.h"
#include "setup/layoutsetupfrm.h"
#include "setup/printercalibrationfrm.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocumentFragment>
#include <QtTest>

#include <functional>
#include <memory>

// Every window as a screen reader (AT-SPI) meets it: a control with an object
// name carries that name as its accessible description, so that checks from
// outside the program can find it, and has a name to read out; a label reads
// out what it shows; every button can be reached with Tab.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // QtTest pairs this with controlsAreNamed() by the "_data" suffix and calls it first to get
    // the rows.
    void controlsAreNamed_data();
    void controlsAreNamed();
    void menuEntriesAreNamed();

private:
    using Opener = std::function<QWidget *(TDataModule1 &)>;
    static QMap<QString, Opener> openers();

    // These three are created in init() and deleted in cleanup(), so a test must not keep them or
    // delete them itself.
    TempWorkDir *m_work = nullptr;
    RecordingPrompts *m_prompts = nullptr;
    TDataModule1 *m_dm = nullptr;
};

namespace {

// A widget without an accessible interface gives an empty text, which findings() then reports as a
// wrong description.
QString spoken(QWidget *w, QAccessible::Text t)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(t) : QString();
}

// What a screen reader announces the control as: its name, or the text of the
// label it is labelled by (a combo box's name is its current text on Linux).
QString announced(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return QString();
    // simplified() makes a name of mere blanks count as empty, and turns line breaks into single
    // spaces as shownText() does, so that the two can be compared.
    QString name = iface->text(QAccessible::Name).simplified();
    if (name.isEmpty()) {
        // This asks for the objects that label the control. Each result is a pair, with the
        // label's interface first.
        const auto labels = iface->relations(QAccessible::Label);
        for (const auto &label : labels)
            name += label.first->text(QAccessible::Name).simplified();
    }
    return name;
}

// Parts of compound controls (a spin box's edit, a view's scroll bars, a
// combo box's list) are the toolkit's, named by it.
bool isPart(const QWidget *w, const QWidget *window)
{
    // Qt gives its internal widgets names with this prefix, for example "qt_spinbox_lineedit".
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // The search starts at the parent, so a spin box is not a part of itself, and it stops at the
    // window, whose own type does not count. Any depth in between does: a widget inside a scroll
    // area's viewport is a part as well.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QCalendarWidget *>(p))
            return true;
    }
    return false;
}

// The kinds of control a user operates. findings() checks these even without an object name, and
// isContainer() never takes one for a mere panel, although a combo box has children of its own.
bool isInteractive(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QAbstractItemView *>(w);
}

// A panel that only holds other controls; its children speak for it.
bool isContainer(const QWidget *w)
{
    // A window and a group box hold children too, but they have a title to read out and so must
    // not be excused.
    if (w->isWindow() || isInteractive(w) || qobject_cast<const QLabel *>(w) || qobject_cast<const QGroupBox *>(w))
        return false;
    // A plain widget without children is no container, so it needs a name of its own once it has
    // an object name.
    return !w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

// The text a label shows, as one line.
QString shownText(const QLabel *label)
{
    QString text = label->text();
    // With AutoText the label itself decides by the text whether it is rich, so the same test is
    // made here: "<b>Total</b>" is compared as "Total".
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // The ampersand of a shortcut letter is dropped: "&Date" is compared as "Date".
    text.remove(QLatin1Char('&'));
    // A text cut to the label's width reads out whole.
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.simplified();
}

// Gives one line per shortcoming and an empty list when there is none. It goes on after a finding,
// so one control can appear several times.
QStringList findings(QWidget *window)
{
    QStringList found;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() leaves out the window itself, which needs a name as well.
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets)) {
        // Windows that are children of this one are skipped here, though their inner controls
        // still come up in the list.
        if (w != window && (w->isWindow() || isPart(w, window)))
            continue;
        const QString object = w->objectName();
        const QString name = announced(w);
        // Without an object name, the class and the text property identify the control in the
        // message, for example "QPushButton OK".
        const QString what = object.isEmpty()
            ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->property("text").toString()
            : object;
        if (!object.isEmpty()) {
            const QString description = spoken(w, QAccessible::Description);
            if (description != object)
                found << QStringLiteral("%1: description \"%2\"").arg(object, description);
        } else if (!isInteractive(w)) {
            // A nameless widget that nobody operates is skipped, so the label checks below apply
            // to labels with an object name.
            continue;
        }
        const auto *label = qobject_cast<const QLabel *>(w);
        // A label with neither text, picture nor film has nothing to read out yet. One with a
        // picture is not blank and must have a name.
        const bool blankLabel
            = label && label->text().isEmpty() && label->pixmap().isNull() && label->movie() == nullptr;
        if (name.isEmpty() && !isContainer(w) && !blankLabel)
            found << QStringLiteral("%1: no accessible name").arg(what);
        else if (!object.isEmpty() && name == object)
            found << QStringLiteral("%1: reads out its object name").arg(what);
        if (label && !blankLabel) {
            // A shortened text is just the beginning of the full name: "Quarterly rep" is found in
            // "Quarterly report", where a test for equality would fail. A label showing a picture
            // gives an empty text and passes.
            const QString shown = shownText(label);
            if (!shown.isEmpty() && !name.contains(shown))
                found << QStringLiteral("%1: reads \"%2\" but shows \"%3\"").arg(what, name, shown);
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            // isVisibleTo() asks whether the button would show along with the window, so
            // deliberately hidden buttons are excused. The focus policy is a set of bits:
            // StrongFocus includes TabFocus, ClickFocus does not.
            if (button->isVisibleTo(window) && !(button->focusPolicy() & Qt::TabFocus))
                found << QStringLiteral("%1: cannot be reached with Tab").arg(what);
        }
    }
    return found;
}

} // namespace

void TestAccessibility::initTestCase()
{
    registerMicrFont();
}

void TestAccessibility::init()
{
    m_work = new TempWorkDir;
    m_prompts = new RecordingPrompts;
    // The file goes into whatever folder workDir() gives at this moment, so the temporary folder
    // is set up before it.
    SettingsFile::createIfMissing();
    m_dm = new TDataModule1;
    m_dm->DataModuleCreate();
    // Listed in the register (dated today); the routing number fails its
    // check digit, so that the editor shows a warning.
    const QVariantMap today
        = { { QStringLiteral("CheckDate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) } };
    TestSupport::insertDraft(m_dm->currentFile(), 1, today);
    TestSupport::insertDraft(m_dm->currentFile(), 2, today);
}

void TestAccessibility::cleanup()
{
    // The reverse of the order in init(): the data module goes while the prompts and the folder
    // still exist.
    delete m_dm;
    delete m_prompts;
    delete m_work;
}

// A new window comes under test by adding an entry here. The key serves as the row name and must
// be unique, so a class opened in two ways has two keys, such as "TNewMiscFrm new" and
// "TNewMiscFrm edit". QMap sorts by key, so the rows run in that order and not as written.
QMap<QString, TestAccessibility::Opener> TestAccessibility::openers()
{
    return {
        { QStringLiteral("TmainFrm"), [](TDataModule1 &dm) -> QWidget * { return new TmainFrm(dm); } },
        { QStringLiteral("TNewMiscFrm new"),
            [](TDataModule1 &dm) -> QWidget * {
                return new TNewMiscFrm(dm, 0, QString(), QStringLiteral("Add New Check"));
            } },
        { QStringLiteral("TNewMiscFrm edit"),
            [](TDataModule1 &dm) -> QWidget * {
                return new TNewMiscFrm(dm, 1, QStringLiteral("1"), QStringLiteral("Edit Check"));
            } },
        { QStringLiteral("TCategoryFrm"), [](TDataModule1 &dm) -> QWidget * { return new TCategoryFrm(dm); } },
        { QStringLiteral("TCategoryInputFrm"), [](TDataModule1 &) -> QWidget * { return new TCategoryInputFrm; } },
        { QStringLiteral("TfrmBankAccount"), [](TDataModule1 &) -> QWidget * { return new TfrmBankAccount; } },
        { QStringLiteral("TchkSetupFrm"), [](TDataModule1 &dm) -> QWidget * { return new TchkSetupFrm(dm); } },
        { QStringLiteral("TLayoutSetupFrm"), [](TDataModule1 &dm) -> QWidget * { return new TLayoutSetupFrm(dm); } },
        { QStringLiteral("TPrinterCalibrationFrm"),
            [](TDataModule1 &) -> QWidget * { return new TPrinterCalibrationFrm; } },
        { QStringLiteral("TnewAccountFrm"), [](TDataModule1 &dm) -> QWidget * { return new TnewAccountFrm(dm); } },
        { QStringLiteral("TselectAccountFrm select"),
            [](TDataModule1 &dm) -> QWidget * { return new TselectAccountFrm(dm, TselectAccountFrm::SelectAccount); } },
        { QStringLiteral("TselectAccountFrm delete"),
            [](TDataModule1 &dm) -> QWidget * { return new TselectAccountFrm(dm, TselectAccountFrm::DeleteAccount); } },
        { QStringLiteral("TRestoreDatabaseFrm"),
            [](TDataModule1 &dm) -> QWidget * { return new TRestoreDatabaseFrm(dm); } },
        { QStringLiteral("TbackupFrm"), [](TDataModule1 &dm) -> QWidget * { return new TbackupFrm(dm); } },
        { QStringLiteral("TAboutFrm"), [](TDataModule1 &) -> QWidget * { return new TAboutFrm; } },
        { QStringLiteral("TImportCheckFrm"), [](TDataModule1 &dm) -> QWidget * { return new TImportCheckFrm(dm); } },
        { QStringLiteral("TfrmInputMapping"),
            [](TDataModule1 &dm) -> QWidget * {
                return new TfrmInputMapping(dm.currentFile(), {}, QStringLiteral("checks"));
            } },
        { QStringLiteral("TExportFrm"), [](TDataModule1 &dm) -> QWidget * { return new TExportFrm(dm); } },
        { QStringLiteral("TcheckReportFrm"), [](TDataModule1 &dm) -> QWidget * { return new TcheckReportFrm(dm); } },
        { QStringLiteral("ReportPreview"),
            [](TDataModule1 &) -> QWidget * {
                // The alignment page is built from the report alone, so this opener leaves the
                // data module unused.
                Report report;
                BuildAlignmentPage(report);
                return new ReportPreview(report);
            } },
    };
}

void TestAccessibility::controlsAreNamed_data()
{
    // The column holds the key instead of the opener, because column types must be known to Qt's
    // metatype system. The test looks the opener up again.
    QTest::addColumn<QString>("window");
    for (const QString &window : openers().keys())
        QTest::newRow(qPrintable(window)) << window;
}

void TestAccessibility::controlsAreNamed()
{
    QFETCH(QString, window);
    // The pointer deletes the window when the function ends, also when a failed check returns
    // early. This happens before cleanup() deletes the data module the window was given.
    std::unique_ptr<QWidget> w(openers().value(window)(*m_dm));
    w->show();
    // The checks wait until the window is on screen, since texts are cut to a label's width only
    // once the layout has given it one.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Ticked drafts put data into the selection bar and the total.
    if (auto *main = qobject_cast<TmainFrm *>(w.get())) {
        main->btnSelectAllClick();
        // Makes sure that drafts were really ticked; with an empty register the selection texts
        // would go unchecked.
        QVERIFY(!main->CheckIDs().isEmpty());
    }
    const QStringList found = findings(w.get());
    // The failure message gives just the number, so the details are printed first.
    for (const QString &f : found)
        qWarning("%s", qPrintable(f));
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 controls lacking (listed above)").arg(found.size())));
    // Opening the window must not have raised an error prompt either.
    QCOMPARE(m_prompts->errors, QStringList());
}

void TestAccessibility::menuEntriesAreNamed()
{
    TmainFrm w(*m_dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Collects the shortcomings of the whole menu tree, so the test fails once with the full list.
    QStringList found;
    QStringList described;
    QAccessibleInterface *help = nullptr;
    // Each entry of the bar, then the entries of its menu.
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *owner) {
        for (int i = 0; i < owner->childCount(); ++i) {
            QAccessibleInterface *entry = owner->child(i);
            // Separators have nothing to read out and are passed over, but they still count in i.
            const auto *action = qobject_cast<QAction *>(entry->object());
            if (!action || action->isSeparator())
                continue;
            // For an entry that opens a menu, the name expected is the menu's and not the
            // action's.
            const QString object = action->menu() ? action->menu()->objectName() : action->objectName();
            const QString description = entry->text(QAccessible::Description);
            // The empty name is tested separately, because an empty description would otherwise
            // match it.
            if (object.isEmpty() || description != object)
                found
                    << QStringLiteral("%1: object \"%2\", description \"%3\"").arg(action->text(), object, description);
            // remove() changes the string in place, so it works on a copy: "&File" must be read
            // out as "File".
            QString caption = action->text();
            if (entry->text(QAccessible::Name) != caption.remove(QLatin1Char('&')))
                found << QStringLiteral("%1: reads \"%2\"").arg(action->text(), entry->text(QAccessible::Name));
            // The way up to the parent and back must lead to the same position, or a screen reader
            // moving among the entries would lose its place.
            if (entry->parent()->indexOfChild(entry) != i)
                found << QStringLiteral("%1: not found again among its menu's entries").arg(object);
            // Kept for the check after the walk: a tree without entries would give no findings, so
            // known names have to turn up here.
            described << description;
            if (object == QLatin1String("MenuItem26"))
                help = entry;
            if (action->menu()) {
                // The menu must be the entry's first child, and its parent must lead back to the
                // same action. The walk goes down only when both hold, and it is a std::function
                // so that it can call itself.
                QAccessibleInterface *menu = entry->child(0);
                if (!menu || menu->object() != action->menu() || menu->parent()->object() != action)
                    found << QStringLiteral("%1: its menu is not its child").arg(object);
                else
                    walk(menu);
            }
        }
    };
    walk(QAccessible::queryAccessibleInterface(w.menuBar()));
    // This stops the test before the entry is pressed if anything in the tree was wrong.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    // The bar, a menu, an entry of it and the entry of the bar without a menu.
    for (const char *name : { "MenuItem1", "MenuItem2", "MenuItem11", "MenuItem30", "MenuItem25" })
        QVERIFY2(described.contains(QLatin1String(name)), name);

    // A screen reader chooses an entry through its press action.
    QVERIFY(help);
    QAccessibleActionInterface *press = help->actionInterface();
    QVERIFY(press);
    // The entry must offer pressing and nothing else, since the list is compared as a whole.
    QCOMPARE(press->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    press->doAction(QAccessibleActionInterface::pressAction());
    // The comparison is repeated while events are handled, because the press may take effect after
    // doAction() has returned. The recorder must then hold exactly one opened address.
    QTRY_COMPARE(m_prompts->openedUrls.size(), 1);
}

// The macro creates the QApplication that widgets need. The .moc file is included because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
