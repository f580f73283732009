/*
 * Checks the window that explains the special characters around a bank account number: its texts
 * and layout, its close button and its drawn sample line. Layout is judged from widget geometry
 * after the window is shown. The drawing is judged twice, first by the rectangles the picture
 * reports and then by the pixels it renders. All of this needs the MICR font, which is registered
 * once before the tests run.
 */
#include "fonts/micrfont.h"
#include "render/face/accountillustration.h"
#include "render/face/bankaccountfrm.h"
#include "render/micrtext.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

class TestBankAccountFrm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowAndTexts();
    void closeButtonCloses();
    void illustrationCirclesTheAccountSymbols();
};

void TestBankAccountFrm::initTestCase()
{
    // Without the registered family Qt would quietly substitute another font, and the glyph checks
    // would measure the wrong shapes.
    QCOMPARE(registerMicrFont(), kMicrFamily);
}

void TestBankAccountFrm::windowAndTexts()
{
    TfrmBankAccount frm;
    frm.show();
    QCOMPARE(frm.windowTitle(), QStringLiteral("About Bank Account"));
    // 488 x 357 with the interface font it is designed with; never smaller.
    QVERIFY2(frm.width() >= 488 && frm.height() >= 357,
        qPrintable(QStringLiteral("%1 x %2").arg(frm.width()).arg(frm.height())));
    const QStringList expected = {
        QStringLiteral("Some banks requires special characters before, behind or around bank account number. You can "
                       "enter the character by using the MICR equivalent."),
        QStringLiteral("You can enter space before account number if needed here."),
    };
    // Collected in child order, so the comparison below also fixes the order in which the labels
    // are created.
    QStringList shown;
    for (const QLabel *l : frm.findChildren<QLabel *>()) {
        QVERIFY(l->wordWrap());
        shown << l->text();
        // The whole text fits its label.
        QVERIFY2(l->heightForWidth(l->width()) <= l->height(), qPrintable(l->text()));
    }
    QCOMPARE(shown, expected);
    // Nothing covers anything else, and everything is inside the window.
    QList<QWidget *> parts;
    for (QWidget *w : frm.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        parts << w;
    // Guards the loop below: a widget added to the window must be counted here and is then checked
    // for overlap too.
    QCOMPARE(parts.size(), 4);
    for (int i = 0; i < parts.size(); ++i) {
        QVERIFY2(frm.rect().contains(parts.at(i)->geometry()), qPrintable(parts.at(i)->objectName()));
        // Starting at i + 1 tests each pair once, 6 pairs for 4 parts.
        for (int j = i + 1; j < parts.size(); ++j)
            QVERIFY2(!parts.at(i)->geometry().intersects(parts.at(j)->geometry()),
                qPrintable(parts.at(i)->objectName() + QLatin1Char('/') + parts.at(j)->objectName()));
    }
    QCOMPARE(frm.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->accessibleName(), QStringLiteral("Close"));
}

void TestBankAccountFrm::closeButtonCloses()
{
    TfrmBankAccount frm;
    frm.show();
    QVERIFY(frm.isVisible());
    frm.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    QVERIFY(!frm.isVisible());
}

void TestBankAccountFrm::illustrationCirclesTheAccountSymbols()
{
    TfrmBankAccount frm;
    frm.show();
    auto *picture = frm.findChild<AccountIllustration *>();
    QVERIFY(picture);
    QCOMPARE(QFontInfo(picture->micrFont()).family(), kMicrFamily);

    // The sample is a real MICR line with prefix "A" and suffix "C".
    const QString line = AccountIllustration::sampleLine();
    QCOMPARE(line.at(AccountIllustration::prefixIndex()), QLatin1Char('A'));
    QCOMPARE(line.at(AccountIllustration::suffixIndex()), QLatin1Char('C'));
    // The line opens with the check number part, so the prefix is never at index 0 and the look at
    // its left neighbour below stays in range.
    QVERIFY(line.startsWith(MakeMicrValue(QStringLiteral("1001"), QString(), QString())));
    // The suffix is the last character of the line.
    QCOMPARE(line.size(), AccountIllustration::suffixIndex() + 1);

    // Each circle holds its symbol and not the neighbours' ink.
    const QRect frame = picture->rect();
    const struct
    {
        QRectF mark;
        int index;
    } marks[] = { { picture->prefixMark(), AccountIllustration::prefixIndex() },
        { picture->suffixMark(), AccountIllustration::suffixIndex() } };
    for (const auto &m : marks) {
        const QRectF glyph = picture->glyphRect(m.index);
        // A minimum size, because an empty rectangle would make the containment checks
        // meaningless.
        QVERIFY(glyph.width() > 3 && glyph.height() > 8);
        QVERIFY2(m.mark.contains(glyph), qPrintable(QString::number(m.index)));
        // Only the neighbour's centre has to lie outside; the circle may touch its edge.
        QVERIFY(!m.mark.contains(picture->glyphRect(m.index - 1).center()));
        QVERIFY(frame.contains(m.mark.toAlignedRect()));
    }

    // The line is drawn in the MICR font: the glyph of the prefix leaves ink
    // in its place on the rendered picture, and the circle is red.
    QImage image(picture->size(), QImage::Format_RGB32);
    picture->render(&image);
    // Rounded outwards to whole pixels, so no ink at the glyph's border is missed.
    const QRect glyph = picture->glyphRect(AccountIllustration::prefixIndex()).toAlignedRect();
    int dark = 0;
    // Counts pixels darker than grey 100; each true comparison adds 1.
    for (int y = glyph.top(); y <= glyph.bottom(); ++y)
        for (int x = glyph.left(); x <= glyph.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    QVERIFY2(dark > 10, qPrintable(QString::number(dark)));
    const QRectF mark = picture->prefixMark();
    bool red = false;
    // Walks down the column through the circle's centre, around its top edge. With the top at 20.4
    // it looks at rows 18 to 23, which allows for pen width and rounding, and stops at the first
    // red pixel.
    for (int y = qFloor(mark.top()) - 2; y <= qCeil(mark.top()) + 2 && !red; ++y) {
        const QColor c = image.pixelColor(qRound(mark.center().x()), y);
        red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
    }
    QVERIFY(red);
}

QTEST_MAIN(TestBankAccountFrm)
#include "tst_bankaccountfrm.moc"
