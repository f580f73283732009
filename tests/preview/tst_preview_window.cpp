/*
 * Drives the preview window as a user would, by clicking buttons found by object name, pressing
 * keys, scrolling and resizing, and then checks the labels, page rectangles and printed files.
 * Most tests build the same two-page report, portrait then landscape, and open a window of their
 * own on it. RecordingPrompts stands in for the print dialog, the error box and the opening of
 * links: answers are queued before the click, and what was asked is read afterwards. Where layout,
 * visibility or focus matters, the window must be shown and waited for first.
 */
#include "pdfreader.h"
#include "render/preview/previewpages.h"
#include "render/preview/reportpreview.h"
#include "render/units.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// The print dialog's answer: the pages go to a PDF file.
PrintChoice toFile(const QString &file)
{
    PrintChoice c;
    c.file = file;
    return c;
}

// Report positions are whole units with a separate scale for each axis, so a horizontal inch must
// not go through unitsY.
int unitsX(double inches)
{
    return qRound(inches * Units::UnitsPerInchX);
}

int unitsY(double inches)
{
    return qRound(inches * Units::UnitsPerInchY);
}

// A portrait page with a heading, rules and a logo, then a landscape page.
Report sampleReport()
{
    const QString font = QStringLiteral("DejaVu Sans");
    Report report;
    ReportPage &first = report.AddPage();
    first.addText(
        unitsX(1), unitsY(1), unitsX(4), unitsY(0.5), QStringLiteral("Brackenfold"), font, 16, FontStyle::Bold);
    first.addLine(unitsX(1), unitsY(1.6), unitsX(6.5), 0, 2);
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(0x30, 0x60, 0xa0));
    first.addPicture(unitsX(6), unitsY(0.8), unitsX(1.5), unitsY(0.75), logo);
    ReportPage &second = report.AddPage();
    // Turned, this page is 11 inches wide and so the widest one, which the fit-width test relies
    // on. The word below spans 8 to 10 inches and would not fit on a portrait page.
    second.setLandscape();
    second.addText(
        unitsX(8), unitsY(1), unitsX(2), unitsY(0.5), QStringLiteral("Summary"), font, 12, FontStyle::Regular);
    return report;
}

// Searches all levels below the window; null when no child has both this name and this type.
template<class T> T *control(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

// A failed QVERIFY2 returns from this helper only, so the calling test goes on with the failure
// recorded. Clicking a disabled button does nothing.
void click(const QWidget &window, const char *name)
{
    QAbstractButton *button = control<QAbstractButton>(window, name);
    QVERIFY2(button, name);
    button->click();
}

} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void controlsAreNamedForScreenReaders();
    void titleFromOptions_data();
    void titleFromOptions();
    void helpButton_data();
    void helpButton();
    void zoomButtonsResizePages();
    void fitWidthFollowsTheWindow();
    void pageLabelFollowsScrolling();
    void printsThroughChosenPrinter();
    void cancelledPrintWritesNothing();
    void printFailureGoesToErrorBox();
    void printToFileKeepsWhatWasThere_data();
    void printToFileKeepsWhatWasThere();
    void keyboard();
    void emptyReport();
    void presenterOpensModalPreview();

private:
    // Shared by the printing tests, so each uses a file name of its own.
    QTemporaryDir m_dir;
};

void TestReportPreview::cleanup() { }

void TestReportPreview::controlsAreNamedForScreenReaders()
{
    ReportPreview preview(sampleReport());
    const QStringList expected = { QStringLiteral("btnZoomIn"), QStringLiteral("btnZoomOut"),
        QStringLiteral("btnZoomFit"), QStringLiteral("btnZoom100"), QStringLiteral("btnPrint"),
        QStringLiteral("btnHelp"), QStringLiteral("btnClose"), QStringLiteral("lblPages"), QStringLiteral("pnlPages") };
    for (const QString &name : expected)
        QVERIFY2(preview.findChild<QWidget *>(name), qPrintable(name));

    // Every control, not only the ones listed above.
    int checked = 0;
    const QList<QWidget *> widgets = preview.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        QString caption;
        // The ampersand only marks the shortcut letter and is not part of the spoken name: a text
        // of "&Next" would be compared as "Next".
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            caption = button->text().remove(QLatin1Char('&'));
        else if (auto *label = qobject_cast<QLabel *>(widget))
            caption = label->text();
        else if (!qobject_cast<PreviewPages *>(widget))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        const QString name = accessible->text(QAccessible::Name);
        // The accessible name serves as the failure text here, since the object name is the one
        // that is missing.
        QVERIFY2(!widget->objectName().isEmpty(), qPrintable(name));
        QCOMPARE(accessible->text(QAccessible::Description), widget->objectName());
        // A control without a caption, such as the page area, still has to give a screen reader
        // some name.
        if (caption.isEmpty())
            QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
        else
            QCOMPARE(name, caption);
        ++checked;
    }
    // Fails if the loop skipped so many widgets that it cannot have covered the controls listed
    // above.
    QVERIFY(checked >= expected.size());
}

void TestReportPreview::titleFromOptions_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("given") << "Checks 1001 to 1003"
                           << "Checks 1001 to 1003";
    // An empty title falls back to a default, so the window is never without one.
    QTest::newRow("empty") << ""
                           << "Preview";
}

void TestReportPreview::titleFromOptions()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    PreviewOptions options;
    options.title = title;
    ReportPreview preview(sampleReport(), options);
    QCOMPARE(preview.windowTitle(), expected);
}

void TestReportPreview::helpButton_data()
{
    QTest::addColumn<bool>("showHelp");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void TestReportPreview::helpButton()
{
    QFETCH(bool, showHelp);
    // The preview is not handed this object, yet its prompts are recorded here. It is declared
    // first and so outlives the preview.
    RecordingPrompts prompts;
    PreviewOptions options;
    options.showHelp = showHelp;
    ReportPreview preview(sampleReport(), options);
    preview.show();
    // isVisible() is false for any child of a hidden window, so without showing it the "shown" row
    // could not pass.
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    QPushButton *help = control<QPushButton>(preview, "btnHelp");
    QVERIFY(help);
    QCOMPARE(help->isVisible(), showHelp);
    if (showHelp) {
        help->click();
        QCOMPARE(prompts.openedUrls, QList<QUrl>({ QUrl(QStringLiteral("https://quillmoor.example/help/printing")) }));
    }
    QVERIFY(prompts.errors.isEmpty());
}

void TestReportPreview::zoomButtonsResizePages()
{
    ReportPreview preview(sampleReport());
    preview.resize(900, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    PreviewPages *pages = control<PreviewPages>(preview, "pnlPages");
    QVERIFY(pages);
    const qreal dpi = pages->logicalDpiX();

    // 100% is the paper's own size on the screen, the landscape page turned.
    click(preview, "btnZoom100");
    // At 96 dpi this is 816 by 1056 pixels, and the landscape page 1056 by 816.
    const QSize actual(qRound(8.5 * dpi), qRound(11 * dpi));
    QCOMPARE(pages->pageRect(0).size(), actual);
    QCOMPARE(pages->pageRect(1).size(), actual.transposed());
    QCOMPARE(control<QLabel>(preview, "lblZoom")->text(), QStringLiteral("Zoom 100%"));
    // Pages are stacked downwards without overlapping.
    QVERIFY(pages->pageRect(1).top() > pages->pageRect(0).bottom());

    click(preview, "btnZoomIn");
    QVERIFY(preview.zoom() > 1);
    // The width is expected to come from the paper size and the zoom, rounded once. Scaling an
    // already rounded width could be off by a pixel.
    QCOMPARE(pages->pageRect(0).width(), qRound(8.5 * dpi * preview.zoom()));
    QVERIFY(pages->pageRect(0).width() > actual.width());

    // The first click undoes the zoom in, the second goes below 100%.
    click(preview, "btnZoomOut");
    click(preview, "btnZoomOut");
    QVERIFY(preview.zoom() < 1);
    QVERIFY(pages->pageRect(0).width() < actual.width());
    QCOMPARE(control<QLabel>(preview, "lblZoom")->text(),
        QStringLiteral("Zoom %1%").arg(QString::number(qRound(preview.zoom() * 100))));

    // The steps end somewhere.
    for (int i = 0; i < 40; ++i)
        click(preview, "btnZoomOut");
    // Forty clicks are far more than needed, so the zoom has to stop at the limit and not run on
    // towards zero.
    QCOMPARE(preview.zoom(), PreviewPages::MinZoom);
    QVERIFY(!pages->pageRect(0).isEmpty());
}

void TestReportPreview::fitWidthFollowsTheWindow()
{
    ReportPreview preview(sampleReport());
    preview.resize(700, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    PreviewPages *pages = control<PreviewPages>(preview, "pnlPages");
    // Starting from 100% makes sure that the fit button has something to change.
    click(preview, "btnZoom100");
    click(preview, "btnZoomFit");

    // The widest page, the landscape one, fills the width without scrolling sideways.
    const auto checkFits = [&] {
        // One gap is kept free on each side of the page.
        const int room = pages->viewport()->width() - 2 * PreviewPages::Gap;
        // One pixel of slack for rounding the zoomed width.
        QVERIFY2(qAbs(pages->pageRect(1).width() - room) <= 1,
            qPrintable(QStringLiteral("%1 in %2").arg(pages->pageRect(1).width()).arg(room)));
        QVERIFY(pages->pageRect(0).width() < pages->pageRect(1).width());
        QCOMPARE(pages->horizontalScrollBar()->maximum(), 0);
    };
    checkFits();
    // A failed check inside the lambda leaves only the lambda, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    const int narrow = pages->pageRect(1).width();

    preview.resize(1000, 600);
    // Lets the layout and the page area handle the new size before they are measured.
    QCoreApplication::processEvents();
    checkFits();
    // Fitting is a lasting mode: the pages grow with the window without a second click on the
    // button.
    QVERIFY(pages->pageRect(1).width() > narrow);
}

void TestReportPreview::pageLabelFollowsScrolling()
{
    ReportPreview preview(sampleReport());
    preview.resize(800, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    PreviewPages *pages = control<PreviewPages>(preview, "pnlPages");
    QLabel *label = control<QLabel>(preview, "lblPages");
    QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));

    QScrollBar *bar = pages->verticalScrollBar();
    // If both pages fitted into the window there would be nothing to scroll, and the label checks
    // would prove nothing.
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QCOMPARE(label->text(), QStringLiteral("Page 2 of 2"));
    // The accessible name has to change with the label, or a screen reader would keep announcing
    // the first page.
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), QStringLiteral("Page 2 of 2"));
    bar->setValue(0);
    QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
}

void TestReportPreview::printsThroughChosenPrinter()
{
    const QString file = m_dir.filePath(QStringLiteral("printed.pdf"));
    RecordingPrompts prompts;
    // The answer has to be queued before the click, because the whole print runs inside it.
    prompts.printAnswers << toFile(file);
    ReportPreview preview(sampleReport());
    click(preview, "btnPrint");

    QVERIFY(prompts.errors.isEmpty());
    QCOMPARE(prompts.printDialogs.size(), 1);
    QCOMPARE(prompts.printDialogs.first().pageCount, 2);
    QCOMPARE(PdfReader::pageCount(file), 2);
    QCOMPARE(PdfReader::pageSize(file, 1), QSizeF(612, 792));
    QCOMPARE(PdfReader::pageSize(file, 2), QSizeF(792, 612));
    // The rule and the logo add no text, so the heading is all that can be read from the page.
    QCOMPARE(PdfReader::pageText(file, 1), QStringLiteral("Brackenfold"));
    QCOMPARE(PdfReader::pageText(file, 2), QStringLiteral("Summary"));
    const QRectF heading = PdfReader::wordBox(file, 1, QStringLiteral("Brackenfold"));
    // The heading was placed at 1 inch, which is 72 points; the zoom of the preview must not
    // affect the paper.
    QVERIFY2(qAbs(heading.left() - 72) <= 0.5, qPrintable(QString::number(heading.left())));
}

void TestReportPreview::cancelledPrintWritesNothing()
{
    const QString file = m_dir.filePath(QStringLiteral("cancelled.pdf"));
    // No answer given: the dialog is cancelled.
    RecordingPrompts prompts;
    ReportPreview preview(sampleReport());
    click(preview, "btnPrint");
    QCOMPARE(prompts.printDialogs.size(), 1);
    QVERIFY(!QFile::exists(file));
    QVERIFY(prompts.errors.isEmpty());
}

// The print fails because the folder does not exist. The user must see exactly one error, and no
// exception may leave the click.
void TestReportPreview::printFailureGoesToErrorBox()
{
    RecordingPrompts prompts;
    prompts.printAnswers << toFile(m_dir.filePath(QStringLiteral("missing-folder/out.pdf")));
    ReportPreview preview(sampleReport());
    click(preview, "btnPrint");
    QCOMPARE(prompts.errors.size(), 1);
}

void TestReportPreview::printToFileKeepsWhatWasThere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("full disk") << "full";
    QTest::newRow("FIFO") << "fifo";
}

void TestReportPreview::printToFileKeepsWhatWasThere()
{
    QFETCH(QString, kind);
    // A folder for each row, so that the listing before and after shows nothing but what this
    // print did.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    const QByteArray older = "%PDF-1.4 the older file\n";
    if (kind == QLatin1String("fifo"))
        QVERIFY(TestSupport::makeSpecialTarget(kind, file));
    else
        QVERIFY(TestSupport::writeFile(file, older));
    // Taken once the target exists, so that any leftover temporary file shows up as a difference.
    const QStringList before = TestSupport::entriesOf(dir.path());
    RecordingPrompts prompts;
    prompts.printAnswers << toFile(file);
    ReportPreview preview(sampleReport());
    {
        // No file may grow much past the older one, as on a full disk: the
        // new PDF is far larger.
        std::optional<TestSupport::FileSizeLimit> limit;
        // The older text is 24 bytes, which makes the limit 1024. The limit object lives only to
        // the end of this block, so it is gone before the results are checked.
        if (kind == QLatin1String("full")) {
            limit.emplace(older.size() + 1000);
            QVERIFY(limit->ready());
        }
        // A FIFO would wait for a reader: this returns only because it is refused.
        click(preview, "btnPrint");
    }
    QCOMPARE(prompts.errors.size(), 1);
    // The message has to name the chosen file, not some temporary one.
    QVERIFY2(prompts.errors.first().startsWith(QStringLiteral("Cannot write the PDF file ") + file),
        qPrintable(prompts.errors.first()));
    QCOMPARE(TestSupport::entriesOf(dir.path()), before);
    // The FIFO must not have been replaced by a regular file. Its content is not read back, as
    // reading would wait for a writer.
    if (kind == QLatin1String("fifo"))
        QVERIFY(!QFileInfo(file).isFile());
    else
        QCOMPARE(TestSupport::readFile(file), older);
}

void TestReportPreview::keyboard()
{
    RecordingPrompts prompts;
    ReportPreview preview(sampleReport());
    preview.show();
    // A focus widget exists only in the active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    PreviewPages *pages = control<PreviewPages>(preview, "pnlPages");
    QCOMPARE(QApplication::focusWidget(), pages);

    // No answer is queued, so the dialog counts as cancelled and nothing is printed.
    QTest::keyClick(pages, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(prompts.printDialogs.size(), 1);

    const qreal start = preview.zoom();
    QTest::keyClick(pages, Qt::Key_Plus);
    QVERIFY(preview.zoom() > start);
    // Two steps down, since the first only takes back the step up.
    QTest::keyClick(pages, Qt::Key_Minus);
    QTest::keyClick(pages, Qt::Key_Minus);
    QVERIFY(preview.zoom() < start);
    QTest::keyClick(pages, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(preview.zoom(), 1.0);

    QScrollBar *bar = pages->verticalScrollBar();
    QTest::keyClick(pages, Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(pages, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);

    // Escape rejects the dialog. The preview is a local object, so it can still be asked for its
    // result once hidden.
    QTest::keyClick(pages, Qt::Key_Escape);
    QVERIFY(!preview.isVisible());
    QCOMPARE(preview.result(), int(QDialog::Rejected));
}

void TestReportPreview::emptyReport()
{
    RecordingPrompts prompts;
    // The braces matter: with round ones this line would declare a function.
    ReportPreview preview { Report() };
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(control<QLabel>(preview, "lblPages")->text(), QStringLiteral("No pages"));
    QVERIFY(!control<QPushButton>(preview, "btnPrint")->isEnabled());
    // The disabled button would swallow a click, so print() is called directly to show that it
    // also opens no dialog without pages.
    preview.print();
    QVERIFY(prompts.printDialogs.isEmpty());
}

void TestReportPreview::presenterOpensModalPreview()
{
    PreviewPresenter presenter;
    ReportPresenter *previous = ReportPresenter::install(&presenter);
    QString title;
    QString pagesText;
    // Starts as the wrong value, so the test fails if the timer never meets a preview.
    bool helpVisible = true;
    // ShowReport blocks until the preview closes, so the checks are queued beforehand and run from
    // the modal window's own event loop. They copy the values out, because the preview may be gone
    // afterwards.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *preview = qobject_cast<ReportPreview *>(modal)) {
            title = preview->windowTitle();
            pagesText = control<QLabel>(*preview, "lblPages")->text();
            helpVisible = control<QPushButton>(*preview, "btnHelp")->isVisible();
            control<QPushButton>(*preview, "btnClose")->click();
        } else if (modal) {
            // Any other modal window is closed too, or the test would hang.
            modal->close();
        }
    });
    PreviewOptions options;
    options.title = QStringLiteral("Check register");
    options.showHelp = false;
    sampleReport().ShowReport(options);
    // Put back before the comparisons, since a failing one returns at once and would leave a
    // pointer to the local presenter installed.
    ReportPresenter::install(previous);

    QCOMPARE(title, QStringLiteral("Check register"));
    QCOMPARE(pagesText, QStringLiteral("Page 1 of 2"));
    QVERIFY(!helpVisible);
}

// Creates the QApplication that has to exist before any of these widgets.
QTEST_MAIN(TestReportPreview)
#include "tst_preview_window.moc"
