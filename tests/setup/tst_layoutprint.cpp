/*
 * Checks the layout designer against the printed page. A draft is printed to PDF, one field is
 * dragged in the designer and saved, and the draft is printed again; the shift stored in T200 is
 * then compared with the drag, and the shift of the word on paper with the stored one. Printing
 * runs as a separate process on the same work folder, so it can only see what the designer has
 * stored.
 */
#include "../support/pdfreader.h"
#include "../support/testsupport.h"
#include "fonts/micrfont.h"
#include "render/face/checkface.h"
#include "setup/layoutsetupfrm.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QPushButton>
#include <QtTest>

using namespace TestSupport;

// A field dragged in the designer and saved moves on paper by the distance it was dragged.
class TestLayoutPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void draggedFieldMovesOnPaper_data();
    void draggedFieldMovesOnPaper();

private:
    // Gives the path of the PDF, or an empty text if the program ended with an error, whose output
    // is then shown as a warning. The two calls need different names, as both files are read at
    // the end.
    QString print(const QString &work, const QString &name)
    {
        const QString pdf = work + QLatin1Char('/') + name;
        QByteArray err;
        const int code = runProgram(QStringLiteral(QUILLMOOR_BIN),
            // The same draft prints before and after the change: a reprint.
            { QStringLiteral("--work-dir"), work, QStringLiteral("print"), QStringLiteral("--ids"), QStringLiteral("1"),
                QStringLiteral("--pdf"), pdf, QStringLiteral("--reprint") },
            nullptr, &err);
        if (code != 0)
            qWarning("print failed: %s", err.constData());
        return code == 0 ? pdf : QString();
    }
    // The position is in inches: the test compares its change with pixels divided by 96. The field
    // must exist in T200.
    static double stored(const QString &file, int id, const char *column)
    {
        return Database(file)
            .select(QStringLiteral("select * from T200 where ID=?"), { id })
            .first()
            .number(QString::fromLatin1(column));
    }
};

void TestLayoutPrint::initTestCase()
{
    registerMicrFont();
}

void TestLayoutPrint::draggedFieldMovesOnPaper_data()
{
    // The same number selects the T200 row and the widget in the designer.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QPoint>("drag"); // pixels, 96 to the inch
    QTest::newRow("amount right and down") << 1 << "**4321.09" << QPoint(-75, 30);
    QTest::newRow("memo caption left and up") << 14 << "Memo:" << QPoint(40, -106);
    // 250 pixels are 250 / 96 = 2.604 inches, 7 pixels are 0.073.
    QTest::newRow("payee name far right") << 19 << "Zebulon" << QPoint(250, 7);
}

void TestLayoutPrint::draggedFieldMovesOnPaper()
{
    QFETCH(int, id);
    QFETCH(QString, word);
    QFETCH(QPoint, drag);
    TempWorkDir work;
    SettingsFile::createIfMissing();
    RecordingPrompts prompts;
    TDataModule1 dm;
    dm.DataModuleCreate();
    const QString file = dm.currentFile();
    insertDraft(file, 1,
        { { QStringLiteral("CheckNo"), 1001 }, { QStringLiteral("Amount"), 4321.09 },
            { QStringLiteral("PayableTo"), QStringLiteral("Zebulon") }, { QStringLiteral("Memo"), QString() } });
    // Printed before the designer opens, as the starting point of the paper measurement.
    const QString before = print(work.path(), QStringLiteral("before.pdf"));
    QVERIFY(!before.isEmpty());
    const double x0 = stored(file, id, "XPos");
    const double y0 = stored(file, id, "YPos");

    {
        TLayoutSetupFrm w(dm);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *item = w.face()->fieldWidget(id);
        const QPoint start(3, 3);
        // The field moves under the pointer, so a local position loses its meaning after each
        // step. The path is fixed in screen coordinates and mapped back to the widget every time.
        const QPoint global = item->mapToGlobal(start);
        QTest::mousePress(item, Qt::LeftButton, {}, start);
        // Multiplying before dividing keeps rounding from adding up: step 10 gives exactly the
        // whole drag.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(item, item->mapFromGlobal(global + drag * step / 10));
        QTest::mouseRelease(item, Qt::LeftButton, {}, item->mapFromGlobal(global + drag));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    }
    QCOMPARE(prompts.informations, QStringList { QStringLiteral("The database updated.") });
    const double dx = stored(file, id, "XPos") - x0;
    const double dy = stored(file, id, "YPos") - y0;
    // The layout moved by the drag, to the pixel and the two decimals it is kept in.
    QVERIFY2(qAbs(dx - drag.x() / 96.0) <= 0.01 + 1 / 96.0, qPrintable(QString::number(dx)));
    // The tolerance is 0.01 + 0.0104, about 0.02 inches.
    QVERIFY2(qAbs(dy - drag.y() / 96.0) <= 0.01 + 1 / 96.0, qPrintable(QString::number(dy)));

    const QString after = print(work.path(), QStringLiteral("after.pdf"));
    QVERIFY(!after.isEmpty());
    const QRectF was = PdfReader::wordBox(before, 1, word);
    const QRectF is = PdfReader::wordBox(after, 1, word);
    // An empty box means that the word was not found, so the page's text is shown to tell why.
    QVERIFY2(!was.isEmpty() && !is.isEmpty(), qPrintable(PdfReader::pageText(after, 1)));
    // PDF lengths are in points, 72 to the inch.
    const double paperDx = (is.left() - was.left()) / 72.0;
    const double paperDy = (is.top() - was.top()) / 72.0;
    // On paper it moved by the same distance, within 0.01 in.
    QVERIFY2(qAbs(paperDx - dx) <= 0.01,
        qPrintable(QStringLiteral("%1 in on paper, %2 in in the layout").arg(paperDx).arg(dx)));
    // Compared with the stored shift, not with the drag, so the rounding to pixels is already in
    // it and the tighter limit holds.
    QVERIFY2(qAbs(paperDy - dy) <= 0.01,
        qPrintable(QStringLiteral("%1 in on paper, %2 in in the layout").arg(paperDy).arg(dy)));
}

QTEST_MAIN(TestLayoutPrint)
#include "tst_layoutprint.moc"
