/*
 * Tests the on-screen check: how layout rows become child widgets, and how the MICR label and the
 * inch ruler draw. Most tests build a row with field(), hand it to placeField(), supply content
 * with setFieldText() or setPicture(), and inspect the result of fieldWidget(). Positions go in as
 * inches and come out as whole pixels at 96 per inch. The numeric id ties a row, its content and
 * its widget together. Each test makes its own face, so only the registered MICR font is shared.
 */
#include "core/errors.h"
#include "fonts/micrfont.h"
#include "render/face/checkface.h"
#include "render/face/micrlabel.h"
#include "render/face/tarnruler.h"
#include "render/layoutfield.h"
#include "testsupport.h"

#include <QLabel>
#include <QtTest>

namespace {
// Builds a row in inches with a one-pixel line thickness. Labels can leave the end point at zero
// because they take their own size; lines and pictures need it. Tests change further members on
// the returned copy.
LayoutField field(int id, double x, double y, double xEnd = 0, double yEnd = 0, bool displayed = true)
{
    LayoutField f;
    f.id = id;
    f.type = QStringLiteral("Regular");
    f.fontName = QStringLiteral("Times New Roman");
    f.fontSize = 10;
    f.lineThick = 1;
    f.x = x;
    f.y = y;
    f.xEnd = xEnd;
    f.yEnd = yEnd;
    f.displayed = displayed;
    return f;
}

// Darkest pixel row of a column, scanning from the bottom: where a ruler's mark ends.
bool darkAt(const QImage &image, int x, int y)
{
    // Looks at a single pixel, which counts as dark when its gray is below 128, the middle of the
    // 0 to 255 range.
    return qGray(image.pixel(x, y)) < 128;
}
} // namespace

class TestCheckFace : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls a _data slot first and then runs the slot of the same name once for each row
    // it added.
    void controlsByRole_data();
    void controlsByRole();
    void placesByInches_data();
    void placesByInches();
    void kindFollowsTheRole();
    void fixedTextsComeFromTheLayout();
    void hiddenFieldStaysHidden();
    void textsKeepTheirLineBreaks();
    void picturesStretch();
    void farPositionsAreRefused();
    void micrLabelUsesTheMicrFont();
    void rulerMarksWholeInches_data();
    void rulerMarksWholeInches();
};

void TestCheckFace::initTestCase()
{
    registerMicrFont();
}

void TestCheckFace::controlsByRole_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    using K = CheckFace::Kind;
    QTest::newRow("amount") << 1 << "lblAmount" << int(K::Label);
    QTest::newRow("amount line") << 2 << "ShpAmount" << int(K::Line);
    QTest::newRow("check number text") << 6 << "lblCheckNOTxt" << int(K::Label);
    QTest::newRow("logo") << 11 << "ImgLogo" << int(K::Picture);
    QTest::newRow("words") << 22 << "lblAounmtText" << int(K::Label);
    QTest::newRow("custom line 3") << 28 << "ShpCustom3" << int(K::Line);
    QTest::newRow("dollars") << 29 << "lblDollarText" << int(K::Label);
    // An empty name marks an id that has no control on the face; controlsByRole() then expects a
    // null widget and stops early.
    QTest::newRow("first stub") << 30 << "" << int(K::None);
    QTest::newRow("last stub") << 36 << "" << int(K::None);
    QTest::newRow("micr") << 37 << "LblMICR" << int(K::Label);
    QTest::newRow("payer address") << 38 << "lblCompAddr" << int(K::Label);
    QTest::newRow("unknown") << 39 << "" << int(K::None);
}

void TestCheckFace::controlsByRole()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, kind);
    CheckFace face;
    QCOMPARE(int(CheckFace::kindOf(id)), kind);
    QCOMPARE(CheckFace::controlName(id), name);
    QWidget *w = face.fieldWidget(id);
    if (name.isEmpty()) {
        QVERIFY(!w);
        return;
    }
    QVERIFY(w);
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->accessibleDescription(), name);
    QCOMPARE(face.findChild<QWidget *>(name), w);
    QCOMPARE(face.fieldIdOf(w), id);
    // 31 is what remains of the ids 1 to 38 when 30 to 36 are left out.
    QCOMPARE(CheckFace::fieldIds().size(), 31);
}

void TestCheckFace::placesByInches_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("xEnd");
    QTest::addColumn<double>("yEnd");
    QTest::addColumn<QRect>("geometry"); // width and height -1: the label's own size
    // 6.94 in is 666.24 pixels, truncated; a line is LnThick (1) high.
    QTest::newRow("label") << 1 << 6.94 << 1.34 << 0.0 << 0.0 << QRect(666, 128, -1, -1);
    QTest::newRow("label moved one inch right") << 1 << 5.94 << 1.34 << 0.0 << 0.0 << QRect(570, 128, -1, -1);
    // Both ends are truncated to pixels: 6.66 in is 639.36, so the bar runs from 96 to 639 and is
    // 543 wide.
    QTest::newRow("line") << 16 << 1.0 << 1.5 << 6.66 << 1.5 << QRect(96, 144, 639 - 96, 1);
    QTest::newRow("line moved half an inch down") << 16 << 1.0 << 2.0 << 6.66 << 2.0 << QRect(96, 192, 639 - 96, 1);
    // The end point sets the height here, not the line thickness: 2.13 in gives 204 and 2.78 in
    // gives 266, so the picture is 62 high.
    QTest::newRow("picture") << 20 << 4.83 << 2.13 << 8.08 << 2.78 << QRect(463, 204, 775 - 463, 266 - 204);
    // The end lies 96 pixels left of the start; the width is held at 0 instead of going negative.
    QTest::newRow("line ending before it starts") << 2 << 3.0 << 1.0 << 2.0 << 1.0 << QRect(288, 96, 0, 1);
}

void TestCheckFace::placesByInches()
{
    QFETCH(int, id);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, xEnd);
    QFETCH(double, yEnd);
    QFETCH(QRect, geometry);
    CheckFace face;
    face.setFieldText(id, QStringLiteral("**100.00"));
    face.placeField(field(id, x, y, xEnd, yEnd));
    QWidget *w = face.fieldWidget(id);
    QCOMPARE(w->pos(), geometry.topLeft());
    if (geometry.width() >= 0)
        QCOMPARE(w->size(), geometry.size());
    else
        QCOMPARE(w->size(), w->sizeHint());
    // The face is not shown in this test, so isVisible() would be false for its children;
    // isHidden() tells whether the field itself was hidden.
    QVERIFY(!w->isHidden());
}

void TestCheckFace::kindFollowsTheRole()
{
    // A line role keeps its bar even when the row calls itself a text.
    CheckFace face;
    LayoutField f = field(13, 0.82, 2.85, 3.32, 2.85);
    f.type = QStringLiteral("Regular");
    f.lineThick = 3;
    face.placeField(f);
    QCOMPARE(face.fieldWidget(13)->geometry(), QRect(78, 273, 318 - 78, 3));

    // A label takes the field's font, size and style.
    LayoutField label = field(19, 1.13, 1.31);
    label.fontSize = 14;
    label.style = FontStyle::Italic;
    face.setFieldText(19, QStringLiteral("Wren & Daughters"));
    face.placeField(label);
    const QFont font = face.fieldWidget(19)->font();
    // QFont returns the family that was asked for, so this passes on machines without Times New
    // Roman.
    QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(font.pointSize(), 14);
    QVERIFY(font.italic());
    QVERIFY(!font.bold());
}

void TestCheckFace::fixedTextsComeFromTheLayout()
{
    CheckFace face;
    LayoutField memo = field(14, 0.34, 2.66);
    memo.text = QStringLiteral("Memo:");
    face.placeField(memo);
    QCOMPARE(qobject_cast<QLabel *>(face.fieldWidget(14))->text(), QStringLiteral("Memo:"));

    // A data role keeps the text it was given.
    LayoutField amount = field(1, 6.94, 1.34);
    amount.text = QStringLiteral("ignored");
    // The text is set before placing, so this would catch placeField() overwriting it with the
    // row's own text.
    face.setFieldText(1, QStringLiteral("**12.50"));
    face.placeField(amount);
    QCOMPARE(qobject_cast<QLabel *>(face.fieldWidget(1))->text(), QStringLiteral("**12.50"));
}

void TestCheckFace::hiddenFieldStaysHidden()
{
    CheckFace face;
    // Children of an unshown parent do not count as visible, so the last check of this test needs
    // the face on screen.
    face.show();
    face.setFieldText(12, QStringLiteral("Rent for May"));
    face.placeField(field(12, 0.88, 2.66, 0, 0, false));
    QVERIFY(!face.fieldWidget(12)->isVisible());
    // A new text must not bring a hidden field back; only placing it with displayed set does.
    face.setFieldText(12, QStringLiteral("Rent for June"));
    QVERIFY(!face.fieldWidget(12)->isVisible());
    face.placeField(field(12, 0.88, 2.66, 0, 0, true));
    QVERIFY(face.fieldWidget(12)->isVisible());
}

void TestCheckFace::textsKeepTheirLineBreaks()
{
    CheckFace face;
    const QString address = QStringLiteral("Payer Address\r\n\r\n");
    face.setFieldText(38, address);
    // The face hands back the text with its original CR LF pairs, while the label below receives
    // plain line feeds.
    QCOMPARE(face.fieldText(38), address);
    auto *label = qobject_cast<QLabel *>(face.fieldWidget(38));
    QCOMPARE(label->text(), QStringLiteral("Payer Address\n\n"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Three lines tall, as on paper.
    const int line = QFontMetrics(label->font()).lineSpacing();
    QVERIFY2(label->height() >= 3 * line - 2, qPrintable(QString::number(label->height())));

    // Markup in a name is shown as typed.
    face.setFieldText(19, QStringLiteral("<b>Bold</b> & Co"));
    QCOMPARE(qobject_cast<QLabel *>(face.fieldWidget(19))->text(), QStringLiteral("<b>Bold</b> & Co"));
}

void TestCheckFace::picturesStretch()
{
    CheckFace face;
    face.resize(CheckFace::FaceWidth, CheckFace::FaceHeight);
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    face.placeField(field(20, 1.0, 1.0, 2.0, 1.5));
    face.setPicture(20, red);
    QCOMPARE(face.picture(20), red);
    const QImage shot = face.grab().toImage();
    // The whole 96 x 48 box is red, the face around it is not.
    QCOMPARE(shot.pixelColor(96 + 2, 96 + 2), QColor(Qt::red));
    // This point lies near the far corner of the box, so a 10 x 10 image drawn without stretching
    // would not reach it.
    QCOMPARE(shot.pixelColor(96 + 93, 96 + 45), QColor(Qt::red));
    // The box covers columns 96 to 191; column 194 is just outside and must show the face's
    // background colour.
    QCOMPARE(shot.pixelColor(96 + 98, 96 + 2), QColor(236, 246, 249));

    // A null image clears the picture, and the background shows through again.
    face.setPicture(20, QImage());
    QVERIFY(face.picture(20).isNull());
    QCOMPARE(face.grab().toImage().pixelColor(96 + 2, 96 + 2), QColor(236, 246, 249));
}

void TestCheckFace::farPositionsAreRefused()
{
    CheckFace face;
    // A valid placement comes first so that the refused ones have a known position to leave
    // untouched.
    face.placeField(field(1, 1.0, 1.0));
    const QPoint before = face.fieldWidget(1)->pos();
    // 1e10 in would be 9.6e11 pixels, far beyond what an int coordinate can hold.
    QVERIFY_THROWS_EXCEPTION(RangeError, face.placeField(field(1, 1e10, 1.0)));
    // NaN compares false with any limit, so a check written as "greater than the maximum" would
    // let it through.
    QVERIFY_THROWS_EXCEPTION(RangeError, face.placeField(field(1, 1.0, qQNaN())));
    QCOMPARE(face.fieldWidget(1)->pos(), before);
}

void TestCheckFace::micrLabelUsesTheMicrFont()
{
    CheckFace face;
    auto *micr = qobject_cast<MicrLabel *>(face.fieldWidget(37));
    QVERIFY(micr);
    LayoutField f = field(37, 1.25, 3.09);
    f.fontName = QStringLiteral("MICRCHECK");
    f.fontSize = 11;
    face.placeField(f);
    // The text arrives after placing, so the label has to resize itself for the size check below
    // to hold.
    face.setFieldText(37, QStringLiteral("C000001001C A123456789A0123456789C"));
    QCOMPARE(QFontInfo(micr->font()).family(), QStringLiteral("MICRCHECK"));
    // 1.25 in is exactly 120 pixels; 3.09 in is 296.64 and is truncated to 296.
    QCOMPARE(micr->pos(), QPoint(120, 296));
    QCOMPARE(micr->size(), micr->sizeHint());

    // A label made outside the face, with no layout row, must already come with the MICR font at
    // 11 points.
    MicrLabel alone(QStringLiteral("A123456789A"));
    QCOMPARE(QFontInfo(alone.font()).family(), QStringLiteral("MICRCHECK"));
    QCOMPARE(alone.font().pointSize(), 11);
}

void TestCheckFace::rulerMarksWholeInches_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("origin");
    QTest::newRow("across") << int(Qt::Horizontal) << 0;
    // A non-zero origin moves the zero point along the ruler: with 19, the first three inch marks
    // fall on pixels 115, 211 and 307.
    QTest::newRow("across, shifted") << int(Qt::Horizontal) << 19;
    QTest::newRow("down, shifted") << int(Qt::Vertical) << 19;
}

void TestCheckFace::rulerMarksWholeInches()
{
    QFETCH(int, orientation);
    QFETCH(int, origin);
    const auto o = Qt::Orientation(orientation);
    TarnRuler ruler(o);
    QCOMPARE(ruler.pixelsPerInch(), 96);
    ruler.setOrigin(origin);
    const bool across = o == Qt::Horizontal;
    // The length leaves room past the last pixel read, which is 300 after the origin (three inches
    // plus an eighth); the shorter ruler has 384.
    ruler.resize(across ? QSize(origin + 9 * 96, TarnRuler::Thickness) : QSize(TarnRuler::Thickness, origin + 4 * 96));
    const QImage shot = ruler.grab().toImage();
    const int mid = TarnRuler::Thickness / 2 - 1;
    // Long marks at whole inches reach the middle of the ruler; the pixels
    // beside them and the eighth-inch marks do not.
    for (int inch = 1; inch <= 3; ++inch) {
        const int at = origin + inch * 96;
        const QPoint on = across ? QPoint(at, mid) : QPoint(mid, at);
        const QPoint beside = across ? QPoint(at - 3, mid) : QPoint(mid, at - 3);
        // An eighth of an inch is 12 pixels at 96 per inch.
        const QPoint eighth = across ? QPoint(at + 12, mid) : QPoint(mid, at + 12);
        QVERIFY2(darkAt(shot, on.x(), on.y()), qPrintable(QStringLiteral("inch %1").arg(inch)));
        QVERIFY(!darkAt(shot, beside.x(), beside.y()));
        QVERIFY(!darkAt(shot, eighth.x(), eighth.y()));
    }
}

QTEST_MAIN(TestCheckFace)
#include "tst_checkface.moc"
