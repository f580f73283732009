/*
 * Drives the check setup window as a user would, by keys and clicks on controls found by object
 * name. A window reads the T100 row when it is built, so a test prepares the table first, then
 * builds the window, and afterwards looks at the controls, the stored row and the messages that
 * were recorded instead of shown. The tests cover what is displayed, how typing is limited and
 * previewed, when data is written, and what the help, file and alignment buttons set off.
 */
#include "../support/testsupport.h"
#include "core/weblinks.h"
#include "fonts/micrfont.h"
#include "render/alignment.h"
#include "render/face/micrlabel.h"
#include "reportcatcher.h"
#include "setup/chksetupfrm.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace TestSupport;

class TestChkSetupFrm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheSettingsRow();
    void everyControlIsNamed();
    void enterNeitherSavesNorCloses_data();
    void enterNeitherSavesNorCloses();
    void blankStockIsExactlyOne_data();
    void blankStockIsExactlyOne();
    void editsStopAtTheirLimits();
    void previewFollowsTheTyping();
    void longPreviewStaysInView_data();
    void longPreviewStaysInView();
    void updateSavesAndCloses();
    void offsetsKeepAPointInAnyLanguage();
    void updateWithoutARowCreatesIt();
    void closingWithoutUpdateWritesNothing();
    void failedUpdateKeepsTheWindowOpen();
    void helpPictures_data();
    void helpPictures();
    void accountHelpAndWebHelp();
    void filePickers();
    void alignmentPageGoesToThePreview();
    void unreadableAccountOpensNoWindow();

private:
    std::unique_ptr<TempWorkDir> m_work;
    std::unique_ptr<TDataModule1> m_dm;
    // Takes the place of message boxes, file dialogs and the browser while it lives. It is made
    // anew for each test, so its lists start empty and can be compared whole.
    std::unique_ptr<RecordingPrompts> m_prompts;
    QString file() const { return m_dm->currentFile(); }
    // Reads the stored row from the file, not from the window, so edits that were not saved do not
    // show up here. It needs a row in T100.
    Row settings() { return Database(file()).select(QStringLiteral("select * from T100")).first(); }
    // Stops the whole run with the control's name when nothing fits, since going on would use a
    // null pointer. The type counts too: a control of another class under the same name is not
    // found.
    template<class T> static T *child(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    // Works through key events, so that length limits and signals act as they do for a user;
    // setText would not emit textEdited. Without selectAll the Delete key would remove one
    // character at most.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

// Runs once, before any window is built, because the preview label asks for the MICRCHECK family
// by name.
void TestChkSetupFrm::initTestCase()
{
    registerMicrFont();
}

void TestChkSetupFrm::init()
{
    m_work = std::make_unique<TempWorkDir>();
    SettingsFile::createIfMissing();
    m_dm = std::make_unique<TDataModule1>();
    m_dm->DataModuleCreate();
    m_prompts = std::make_unique<RecordingPrompts>();
}

// Takes things down in the reverse order of init(): the folder goes last, as the module's account
// file lies in it.
void TestChkSetupFrm::cleanup()
{
    m_prompts.reset();
    m_dm.reset();
    m_work.reset();
}

// Compares the controls with the row of a new default account. The window is not shown until the
// end, so the values have to be in place once the constructor returns.
void TestChkSetupFrm::showsTheSettingsRow()
{
    TchkSetupFrm w(*m_dm);
    QCOMPARE(w.windowTitle(), QStringLiteral("Check Setup"));
    QCOMPARE(child<QLabel>(w, "lblTitle")->text(), QStringLiteral("Check Setup(Brackenfold)"));
    QCOMPARE(child<QLineEdit>(w, "EdtBankAccountNoPre")->text(), QString());
    QCOMPARE(child<QLineEdit>(w, "EdtBankAccountNoPost")->text(), QStringLiteral("C"));
    QCOMPARE(child<QLineEdit>(w, "edtChekNo")->text(), QStringLiteral("1000"));
    QCOMPARE(child<QLineEdit>(w, "EdtSignPath")->text(), QStringLiteral("signature.jpg"));
    QCOMPARE(child<QLineEdit>(w, "EdtLogoPath")->text(), QString());
    QCOMPARE(child<QLineEdit>(w, "EdtPayableTo")->text(), QStringLiteral("Payee Name"));
    QCOMPARE(child<QLineEdit>(w, "EdtPayeeAddr1")->text(), QStringLiteral("100 Somewhere Rd."));
    QCOMPARE(child<QLineEdit>(w, "EdtPayeeAddr3")->text(), QStringLiteral("(111) 111-1111"));
    QCOMPARE(child<QDoubleSpinBox>(w, "fseoffL")->value(), 0.34);
    QCOMPARE(child<QDoubleSpinBox>(w, "fseOffUp")->value(), 0.25);
    QCOMPARE(child<QDoubleSpinBox>(w, "fseOffR")->value(), 0.0);
    QCOMPARE(child<QComboBox>(w, "ComboBox1")->currentText(), QStringLiteral("Top"));
    QVERIFY(child<QCheckBox>(w, "CheckBox1")->isChecked());
    auto *preview = child<MicrLabel>(w, "lblPreview");
    // The same text CheckSetup::micrPreview gives for check number 1000, no prefix and the postfix
    // C.
    QCOMPARE(preview->text(), QStringLiteral("C000001000C A123456789A123456789C"));
    QCOMPARE(preview->font().family(), QStringLiteral("MICRCHECK"));
    QCOMPARE(preview->palette().color(QPalette::Window), QColor(Qt::yellow));
    QCOMPARE(child<QComboBox>(w, "ComboBox1")->count(), 2);
    QCOMPARE(child<QComboBox>(w, "ComboBox1")->itemText(1), QStringLiteral("3-per-page"));
    // A fixed-size dialog.
    w.show();
    QCOMPARE(w.minimumSize(), w.maximumSize());
}

// Each control carries its object name as accessible description and has some accessible name
// besides. The lookup is case-sensitive, so the uneven spelling matters: fseoffL, but fseOffR.
void TestChkSetupFrm::everyControlIsNamed()
{
    TchkSetupFrm w(*m_dm);
    const QStringList names = { "EdtBankAccountNoPre", "EdtBankAccountNoPost", "edtChekNo", "EdtSignPath",
        "SpeedButton1", "EdtLogoPath", "SpeedButton2", "EdtPayableTo", "EdtPayeeName", "EdtPayeeAddr1", "EdtPayeeAddr2",
        "EdtPayeeAddr3", "fseoffL", "fseOffR", "fseOffUp", "fseOffD", "ComboBox1", "CheckBox1", "lblPreview", "Button1",
        "BtnUpdate", "BtnHelp", "Image2", "Image3", "Image4", "Image5", "Image6" };
    for (const QString &name : names) {
        QWidget *c = w.findChild<QWidget *>(name);
        QVERIFY2(c, qPrintable(name));
        QCOMPARE(c->accessibleDescription(), name);
        QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(name));
    }
    QCOMPARE(child<QPushButton>(w, "Button1")->text(), QStringLiteral("Print Check Alignment"));
    QCOMPARE(child<QCheckBox>(w, "CheckBox1")->text(),
        QStringLiteral("Use Blank Check Stock(uncheck it to use pre-print check sheet)"));
}

// One row for each kind of control that can have the focus while typing: line edit, spin box,
// combo box and check box.
void TestChkSetupFrm::enterNeitherSavesNorCloses_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("payee edit") << "EdtPayableTo";
    QTest::newRow("check number") << "edtChekNo";
    QTest::newRow("offset") << "fseoffL";
    QTest::newRow("check position") << "ComboBox1";
    QTest::newRow("blank stock box") << "CheckBox1";
}

// A QDialog answers Return and Enter by clicking its default button, which here could save or
// close halfway through the typing. The test presses both keys in a control and expects no
// message, no write and a window that is still open.
void TestChkSetupFrm::enterNeitherSavesNorCloses()
{
    QFETCH(QString, control);
    const QStringList before = rowsOf(file(), QStringLiteral("T100"));
    TchkSetupFrm w(*m_dm);
    w.show();
    // Only a control in the active window can have the focus, so this wait comes before
    // setFocus().
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget *c = child<QWidget>(w, qPrintable(control));
    c->setFocus();
    QTRY_VERIFY(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Return);
    QTest::keyClick(c, Qt::Key_Enter);
    QVERIFY(w.isVisible());
    // 0 is also the value of QDialog::Rejected, so this line alone would not tell an open window
    // from a cancelled one; the visibility check above does.
    QCOMPARE(w.result(), 0);
    QCOMPARE(m_prompts->informations, QStringList());
    QCOMPARE(rowsOf(file(), QStringLiteral("T100")), before);
    // Asked with the window shown, because a dialog without a default button picks an auto-default
    // one by itself when it appears.
    for (const QPushButton *b : w.findChildren<QPushButton *>())
        QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
}

// Only the text "1" ticks the box. Everything else leaves it clear and is written back as "0" by
// the next update, so a stored "Y" turns into "0".
void TestChkSetupFrm::blankStockIsExactlyOne_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("saved");
    QTest::newRow("one") << QVariant(QStringLiteral("1")) << true << "1";
    QTest::newRow("zero") << QVariant(QStringLiteral("0")) << false << "0";
    // An empty text that is not null, as opposed to the last row, where the column holds NULL.
    QTest::newRow("empty") << QVariant(QString("")) << false << "0";
    QTest::newRow("Y") << QVariant(QStringLiteral("Y")) << false << "0";
    QTest::newRow("no value") << QVariant() << false << "0";
}

void TestChkSetupFrm::blankStockIsExactlyOne()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, checked);
    QFETCH(QString, saved);
    // Bound as a parameter, so that the invalid QVariant of the last row reaches the column as
    // NULL rather than as a text.
    Database(file()).exec(QStringLiteral("update T100 set BlankBankStock=?"), { stored });
    TchkSetupFrm w(*m_dm);
    QCOMPARE(child<QCheckBox>(w, "CheckBox1")->isChecked(), checked);
    // Nothing was edited before the click: the update writes the state of the box, not the value
    // that was read.
    QTest::mouseClick(child<QPushButton>(w, "BtnUpdate"), Qt::LeftButton);
    QCOMPARE(settings().text(QStringLiteral("BlankBankStock")), saved);
}

// The edits and spin boxes hold the user to the same limits that CheckSetup::save enforces with a
// RangeError, so typing cannot produce a prefix, postfix or offset that is refused for its size.
void TestChkSetupFrm::editsStopAtTheirLimits()
{
    TchkSetupFrm w(*m_dm);
    auto *pre = child<QLineEdit>(w, "EdtBankAccountNoPre");
    auto *post = child<QLineEdit>(w, "EdtBankAccountNoPost");
    // Thirteen keys are sent and the first ten stay. The default prefix is empty, so nothing has
    // to be cleared first.
    QTest::keyClicks(pre, QStringLiteral("0123456789ABC"));
    QCOMPARE(pre->text(), QStringLiteral("0123456789"));
    // The default postfix is C, so it is replaced; appending would also reach the limit, but with
    // a letter that was not typed.
    retype(post, QStringLiteral("CCCCC"));
    QCOMPARE(post->text(), QStringLiteral("CCC"));
    for (const char *name : { "fseoffL", "fseOffR", "fseOffUp", "fseOffD" }) {
        auto *b = child<QDoubleSpinBox>(w, name);
        QCOMPARE(b->minimum(), 0.0);
        QCOMPARE(b->maximum(), 100.0);
        QCOMPARE(b->singleStep(), 0.01);
        QCOMPARE(b->decimals(), 2);
    }
}

// The preview changes with the edits themselves, with no update or change of focus needed. Each
// step builds on the one before, so the expected text keeps the earlier input: after 77 and D0 it
// reads C000000077C, a space, and A123456789AD0123456789C.
void TestChkSetupFrm::previewFollowsTheTyping()
{
    TchkSetupFrm w(*m_dm);
    auto *preview = child<MicrLabel>(w, "lblPreview");
    retype(child<QLineEdit>(w, "edtChekNo"), QStringLiteral("77"));
    QCOMPARE(preview->text(), QStringLiteral("C000000077C A123456789A123456789C"));
    QTest::keyClicks(child<QLineEdit>(w, "EdtBankAccountNoPre"), QStringLiteral("D0"));
    QCOMPARE(preview->text(), QStringLiteral("C000000077C A123456789AD0123456789C"));
    retype(child<QLineEdit>(w, "EdtBankAccountNoPost"), QStringLiteral("CC"));
    QCOMPARE(preview->text(), QStringLiteral("C000000077C A123456789AD0123456789CC"));
    // An empty check number is padded with zeros.
    child<QLineEdit>(w, "edtChekNo")->clear();
    // clear() is a change made by the program, for which QLineEdit emits textChanged but not
    // textEdited, so the preview has to follow the former.
    QCOMPARE(preview->text(), QStringLiteral("C000000000C A123456789AD0123456789CC"));
}

void TestChkSetupFrm::longPreviewStaysInView_data()
{
    QTest::addColumn<QString>("checkNo");
    QTest::addColumn<bool>("whole");
    // The longest prefix and postfix the edits take.
    QTest::newRow("nine-digit check number") << "123456789" << true;
    // Beyond what can be read small, the line is cut with a mark.
    QTest::newRow("sixty-digit check number") << QString("1234567890").repeated(6) << false;
}

// A text too long for the label at its set size is drawn smaller, down to leastPointSize(), and
// cut only if that is not enough. The window must not grow, and text() keeps the full line in both
// cases.
void TestChkSetupFrm::longPreviewStaysInView()
{
    QFETCH(QString, checkNo);
    QFETCH(bool, whole);
    TchkSetupFrm w(*m_dm);
    w.show();
    // The geometry checked below is settled only after the window has been laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QSize opened = w.size();
    auto *preview = child<MicrLabel>(w, "lblPreview");
    // Makes sure the default text fits at the set size, so that the change seen later comes from
    // the typing.
    QVERIFY(preview->fitsAsSet());
    QTest::keyClicks(child<QLineEdit>(w, "EdtBankAccountNoPre"), QStringLiteral("DDDDDDDDDD"));
    retype(child<QLineEdit>(w, "EdtBankAccountNoPost"), QStringLiteral("CCC"));
    retype(child<QLineEdit>(w, "edtChekNo"), checkNo);
    QCOMPARE(preview->text(), CheckSetup::micrPreview(checkNo, QStringLiteral("DDDDDDDDDD"), QStringLiteral("CCC")));
    // Polled, since the label may take up its new state only when events are handled.
    QTRY_VERIFY(!preview->fitsAsSet());
    QCOMPARE(w.size(), opened);
    // The label lies inside its group and the window.
    const QWidget *group = preview->parentWidget();
    QVERIFY(group->contentsRect().contains(preview->geometry()));
    // The group's position is relative to its own parent, so it is mapped to the window before the
    // two rectangles are compared.
    QVERIFY(w.rect().contains(QRect(group->mapTo(&w, QPoint(0, 0)), group->size())));
    // What is drawn fits the label; the whole line when it can be read.
    const QString shown = preview->shownText();
    // Measured with the reduced font, because the label's own font is the size that did not fit.
    QVERIFY(QFontMetricsF(preview->shownFont()).horizontalAdvance(shown) <= preview->contentsRect().width());
    QVERIFY(preview->shownFont().pointSizeF() >= preview->leastPointSize());
    QCOMPARE(shown == preview->text(), whole);
    // shownText() is a leading part of the full text, so the mark that stands for the cut is not
    // included in it.
    QVERIFY(preview->text().startsWith(shown));
    // An empty text would pass the checks for width and beginning, so a useful length is asked for
    // as well.
    QVERIFY(shown.size() > 20);
}

// Follows a full edit: type, update, close, then open again. The first window lives in a block of
// its own and is gone before the second is built, so what the second shows comes from the file.
void TestChkSetupFrm::updateSavesAndCloses()
{
    {
        TchkSetupFrm w(*m_dm);
        w.show();
        retype(child<QLineEdit>(w, "EdtPayableTo"), QStringLiteral("O'Neil & Sons"));
        retype(child<QLineEdit>(w, "EdtPayeeName"), QStringLiteral("Mary O'Neil"));
        retype(child<QLineEdit>(w, "EdtPayeeAddr2"), QStringLiteral("St. John's Road"));
        retype(child<QLineEdit>(w, "edtChekNo"), QStringLiteral("2040"));
        retype(child<QLineEdit>(w, "EdtLogoPath"), QStringLiteral("/pics/o'neil.png"));
        child<QDoubleSpinBox>(w, "fseOffD")->setValue(1.5);
        auto *position = child<QComboBox>(w, "ComboBox1");
        // "Middle" is not among the two list entries. setCurrentText keeps such a text only in an
        // editable combo box, so the position can be free text and has to survive saving and
        // opening.
        position->setCurrentText(QStringLiteral("Middle"));
        // The box starts ticked in the default account, so one press of Space clears it and "0" is
        // expected below.
        QTest::keyClick(child<QCheckBox>(w, "CheckBox1"), Qt::Key_Space);
        QTest::mouseClick(child<QPushButton>(w, "BtnUpdate"), Qt::LeftButton);
        QCOMPARE(m_prompts->informations, QStringList { QStringLiteral("Database updated.") });
        // The window is a local object, so closing does not destroy it and its result can still be
        // read.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
    }
    const Row r = settings();
    QCOMPARE(r.text(QStringLiteral("PayableTo")), QStringLiteral("O'Neil & Sons"));
    QCOMPARE(r.text(QStringLiteral("CurrentCheckNo")), QStringLiteral("2040"));
    QCOMPARE(r.text(QStringLiteral("OffsetDown")), QStringLiteral("1.5"));
    QCOMPARE(r.text(QStringLiteral("ExField1")), QStringLiteral("Middle"));
    QCOMPARE(r.text(QStringLiteral("BlankBankStock")), QStringLiteral("0"));

    TchkSetupFrm again(*m_dm);
    QCOMPARE(child<QLineEdit>(again, "EdtPayableTo")->text(), QStringLiteral("O'Neil & Sons"));
    QCOMPARE(child<QLineEdit>(again, "EdtPayeeName")->text(), QStringLiteral("Mary O'Neil"));
    QCOMPARE(child<QLineEdit>(again, "EdtPayeeAddr2")->text(), QStringLiteral("St. John's Road"));
    QCOMPARE(child<QLineEdit>(again, "EdtLogoPath")->text(), QStringLiteral("/pics/o'neil.png"));
    QCOMPARE(child<QComboBox>(again, "ComboBox1")->currentText(), QStringLiteral("Middle"));
    QCOMPARE(child<QDoubleSpinBox>(again, "fseOffD")->value(), 1.5);
    QVERIFY(!child<QCheckBox>(again, "CheckBox1")->isChecked());
}

// German writes 0,75 with a comma. The spin box must still take and show a point, and the column
// must receive a number rather than a text in the system's language.
void TestChkSetupFrm::offsetsKeepAPointInAnyLanguage()
{
    // A default-constructed QLocale is a copy of the current default, kept here to be put back at
    // the end.
    const QLocale before;
    // Set before the window is built, since widgets take up the default locale when they are
    // created.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        TchkSetupFrm w(*m_dm);
        auto *left = child<QDoubleSpinBox>(w, "fseoffL");
        left->selectAll();
        QTest::keyClicks(left, QStringLiteral("0.75"));
        // Turns the typed text into the value at once, without waiting for Enter or a loss of
        // focus.
        left->interpretText();
        QCOMPARE(left->value(), 0.75);
        QCOMPARE(left->text(), QStringLiteral("0.75"));
        QTest::mouseClick(child<QPushButton>(w, "BtnUpdate"), Qt::LeftButton);
    }
    QLocale::setDefault(before);
    QCOMPARE(settings().text(QStringLiteral("OffsetLeft")), QStringLiteral("0.75"));
    // The text comparison above would also pass for a column holding the text "0.75"; the type
    // shows that a number was stored.
    QCOMPARE(settings().value(QStringLiteral("OffsetLeft")).typeId(), int(QMetaType::Double));
}

// Without a row the window opens blank, and its update inserts one. The message is the same as for
// an ordinary update.
void TestChkSetupFrm::updateWithoutARowCreatesIt()
{
    Database(file()).exec(QStringLiteral("delete from T100"));
    TchkSetupFrm w(*m_dm);
    for (const char *name : { "EdtBankAccountNoPost", "edtChekNo", "EdtSignPath", "EdtPayableTo", "EdtPayeeAddr3" })
        QCOMPARE(child<QLineEdit>(w, name)->text(), QString());
    QCOMPARE(child<QDoubleSpinBox>(w, "fseoffL")->value(), 0.0);
    QVERIFY(!child<QCheckBox>(w, "CheckBox1")->isChecked());
    QCOMPARE(child<QLabel>(w, "lblPreview")->text(), QStringLiteral("C000000000C A123456789A123456789"));
    retype(child<QLineEdit>(w, "edtChekNo"), QStringLiteral("300"));
    retype(child<QLineEdit>(w, "EdtPayeeName"), QStringLiteral("O'Hara"));
    // Neither this offset nor the position chosen next reaches the new row: it starts with offset
    // 0 and "Top".
    child<QDoubleSpinBox>(w, "fseoffL")->setValue(2.5);
    child<QComboBox>(w, "ComboBox1")->setCurrentText(QStringLiteral("3-per-page"));
    QTest::mouseClick(child<QPushButton>(w, "BtnUpdate"), Qt::LeftButton);
    QCOMPARE(m_prompts->informations, QStringList { QStringLiteral("Database updated.") });
    const Rows rows = Database(file()).select(QStringLiteral("select * from T100"));
    QCOMPARE(rows.size(), 1);
    const Row &r = rows.first();
    QCOMPARE(r.text(QStringLiteral("ID")), QStringLiteral("1"));
    QCOMPARE(r.text(QStringLiteral("CurrentCheckNo")), QStringLiteral("300"));
    QCOMPARE(r.text(QStringLiteral("PayeeName")), QStringLiteral("O'Hara"));
    QCOMPARE(r.text(QStringLiteral("CheckWidth")), QStringLiteral("8.5"));
    QCOMPARE(r.text(QStringLiteral("CheckHeight")), QStringLiteral("3.5"));
    QCOMPARE(r.text(QStringLiteral("ExField1")), QStringLiteral("Top"));
    QCOMPARE(r.text(QStringLiteral("BlankBankStock")), QStringLiteral("0"));
    QCOMPARE(r.number(QStringLiteral("OffsetLeft")), 0.0);
}

// Edits live in the controls alone until the update button is pressed. The rows are compared after
// the block, so the window's destruction is covered too.
void TestChkSetupFrm::closingWithoutUpdateWritesNothing()
{
    const QStringList before = rowsOf(file(), QStringLiteral("T100"));
    {
        TchkSetupFrm w(*m_dm);
        w.show();
        retype(child<QLineEdit>(w, "EdtPayeeName"), QStringLiteral("Someone Else"));
        child<QDoubleSpinBox>(w, "fseOffR")->setValue(3);
        // The slot a dialog also runs for the Escape key.
        w.reject();
    }
    QCOMPARE(rowsOf(file(), QStringLiteral("T100")), before);
    QVERIFY(m_prompts->informations.isEmpty());
}

// A failed write must cost the user nothing: one error naming the table, no message of success,
// and the window still open with the typed text in it.
void TestChkSetupFrm::failedUpdateKeepsTheWindowOpen()
{
    TchkSetupFrm w(*m_dm);
    w.show();
    retype(child<QLineEdit>(w, "EdtPayeeName"), QStringLiteral("Typed"));
    // Dropped only after the window has been built, so that reading the row succeeds and the
    // update alone fails.
    Database(file()).exec(QStringLiteral("drop table T100"));
    QTest::mouseClick(child<QPushButton>(w, "BtnUpdate"), Qt::LeftButton);
    QCOMPARE(m_prompts->errors.size(), 1);
    QVERIFY2(m_prompts->errors.first().contains(QStringLiteral("T100")), qPrintable(m_prompts->errors.first()));
    QVERIFY(m_prompts->informations.isEmpty());
    QVERIFY(w.isVisible());
    QCOMPARE(child<QLineEdit>(w, "EdtPayeeName")->text(), QStringLiteral("Typed"));
}

void TestChkSetupFrm::helpPictures_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("message");
    // The signature and logo pictures share this one text.
    const QString images = QStringLiteral(
        "If you do not need these images, you can clear this text box with DELETE key. you can only use image "
        "file(.bmp,.jpg,.gif) for the logo and signature");
    QTest::newRow("signature") << "Image2" << images;
    QTest::newRow("logo") << "Image3" << images;
    // The escapes are UTF-8 bytes, hence fromUtf8. A letter from a to f straight after an escape
    // would be read as part of it. The text differs from the payee one in small things such as
    // "to" and "To", and the comparison is exact.
    QTest::newRow("payable to") << "Image5"
                                << QString::fromUtf8(
                                       "This is the default payee name display on \"Pay To The Order Of\" "
                                       "line when you add a new check. For most customers, "
                                       "\xe2\x80\x9cPayable to Name \xe2\x80\x9d and "
                                       "\xe2\x80\x9cPayee Name\xe2\x80\x9d are the same.");
    QTest::newRow("payee") << "Image6"
                           << QString::fromUtf8(
                                  "This is the default payee name and address information that you can "
                                  "use for windows envelope. For most customers, \xe2\x80\x9cPayable To "
                                  "Name\xe2\x80\x9d and \xe2\x80\x9cPayee Name\xe2\x80\x9d are the same.");
}

// Comparing the whole list also shows that one click gives one message.
void TestChkSetupFrm::helpPictures()
{
    QFETCH(QString, picture);
    QFETCH(QString, message);
    TchkSetupFrm w(*m_dm);
    auto *p = w.findChild<QToolButton *>(picture);
    QVERIFY(p);
    QTest::mouseClick(p, Qt::LeftButton);
    QCOMPARE(m_prompts->informations, QStringList { message });
}

// The account help opens through a function that can be exchanged, the web help through the
// recorded prompts, so neither brings up a real window or browser.
void TestChkSetupFrm::accountHelpAndWebHelp()
{
    QList<QWidget *> owners;
    // The opener belongs to the class, not to a window, so it outlasts this test and the previous
    // one is put back below. The lambda refers to the local list and must not be called after this
    // function has ended.
    const TchkSetupFrm::HelpOpener previous
        = TchkSetupFrm::setBankAccountHelp([&owners](QWidget *owner) { owners << owner; });
    TchkSetupFrm w(*m_dm);
    QTest::mouseClick(child<QToolButton>(w, "Image4"), Qt::LeftButton);
    // The window passes itself as owner, and one click calls the opener once.
    QCOMPARE(owners, QList<QWidget *> { &w });
    TchkSetupFrm::setBankAccountHelp(previous);

    QTest::mouseClick(child<QPushButton>(w, "BtnHelp"), Qt::LeftButton);
    QCOMPARE(m_prompts->openedUrls, QList<QUrl> { WebLinks::url(WebLinks::Page::Help) });
    QVERIFY(m_prompts->informations.isEmpty());
}

void TestChkSetupFrm::filePickers()
{
    TchkSetupFrm w(*m_dm);
    // One answer is used up per click, in this order; the empty one stands for a cancelled dialog.
    m_prompts->fileAnswers
        = { QStringLiteral("/home/o'neil/sign here.png"), QString(), QStringLiteral("/srv/logo.gif") };
    QTest::mouseClick(child<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(w, "EdtSignPath")->text(), QStringLiteral("/home/o'neil/sign here.png"));
    // Cancelled: the path stays.
    QTest::mouseClick(child<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(w, "EdtSignPath")->text(), QStringLiteral("/home/o'neil/sign here.png"));
    QTest::mouseClick(child<QToolButton>(w, "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(w, "EdtLogoPath")->text(), QStringLiteral("/srv/logo.gif"));
    // Picking a file fills the edit only; the path is stored by the update.
    QTest::mouseClick(child<QPushButton>(w, "BtnUpdate"), Qt::LeftButton);
    QCOMPARE(settings().text(QStringLiteral("Signature")), QStringLiteral("/home/o'neil/sign here.png"));
    QCOMPARE(settings().text(QStringLiteral("Logo")), QStringLiteral("/srv/logo.gif"));
}

// The alignment page does not depend on the account's offsets: it must equal a page built by
// BuildAlignmentPage without any settings, even while the window holds an offset of 5.
void TestChkSetupFrm::alignmentPageGoesToThePreview()
{
    // Set up before the click, so that the report lands in its list.
    ReportCatcher catcher;
    TchkSetupFrm w(*m_dm);
    // Unsaved offsets do not move the page.
    child<QDoubleSpinBox>(w, "fseoffL")->setValue(5);
    QTest::mouseClick(child<QPushButton>(w, "Button1"), Qt::LeftButton);
    QCOMPARE(catcher.reports.size(), 1);
    Report expected;
    BuildAlignmentPage(expected);
    const Report &shown = catcher.reports.first();
    QCOMPARE(shown.PageCount(), 1);
    QCOMPARE(shown.Page(0).orientation, QPageLayout::Landscape);
    // Comes before the loop, which reads both item lists by the same index.
    QCOMPARE(shown.Page(0).items.size(), expected.Page(0).items.size());
    for (int i = 0; i < expected.Page(0).items.size(); ++i) {
        QCOMPARE(shown.Page(0).items.at(i).left, expected.Page(0).items.at(i).left);
        QCOMPARE(shown.Page(0).items.at(i).top, expected.Page(0).items.at(i).top);
        QCOMPARE(shown.Page(0).items.at(i).text, expected.Page(0).items.at(i).text);
    }
    QCOMPARE(rowsOf(file(), QStringLiteral("T100")).size(), 1);
    // Printing the page must not save the window either: the stored offset is still the default
    // 0.34, not 5.
    QCOMPARE(settings().text(QStringLiteral("OffsetLeft")), QStringLiteral("0.34"));
}

// A text in a number column makes the settings unreadable. run() answers with one error and
// Rejected, so a caller sees the same result as for a cancelled window.
void TestChkSetupFrm::unreadableAccountOpensNoWindow()
{
    Database(file()).exec(QStringLiteral("update T100 set OffsetLeft='left'"));
    QCOMPARE(TchkSetupFrm::run(nullptr, *m_dm), int(QDialog::Rejected));
    QCOMPARE(m_prompts->errors.size(), 1);
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestChkSetupFrm)
#include "tst_chksetupfrm.moc"
