#include "../support/testsupport.h"
#include "core/errors.h"
#include "render/checkprint.h"
#include "render/units.h"
#include "store/database.h"
#include "store/datamodule.h"
#include "store/settingsfile.h"

#include <QtTest>

using namespace TestSupport;

namespace {

// Keeps what the print job would have shown.
class RecordingPresenter : public ReportPresenter
{
public:
    RecordingPresenter()
        : m_previous(install(this))
    { }
    ~RecordingPresenter() override { install(m_previous); }
    void present(const Report &report, const PreviewOptions &options) override
    {
        shown << report;
        this->options = options;
    }
    QList<Report> shown;
    PreviewOptions options;

private:
    ReportPresenter *m_previous;
};

// A fresh account with drafts, and the job that prints them.
struct Account
{
    TempWorkDir work;
    RecordingPrompts prompts;
    RecordingPresenter presenter;
    TDataModule1 dm;
    Report report;
    CheckPrintJob job { dm, report };

    Account()
    {
        SettingsFile::createIfMissing();
        dm.DataModuleCreate();
    }
    void exec(const QString &sql)
    {
        Database db(dm.currentFile());
        db.exec(sql);
    }
    void draft(int id, const QVariantMap &values = {}) { insertDraft(dm.currentFile(), id, values); }
    const Report &printed()
    {
        if (presenter.shown.isEmpty())
            QTest::qFail("nothing was shown", __FILE__, __LINE__);
        return presenter.shown.last();
    }
};

double hOffset(double left = 0.34, double right = 0)
{
    return right - left + 0.3;
}

double vOffset(double up = 0.25, double down = 0)
{
    return down - up + 0.18;
}

// The slot (0, 1, 2) an item of a face printed with the default offsets lies in.
int slotOf(const ReportItem &item)
{
    return int((item.top / Units::UnitsPerInchY - vOffset()) / 3.5 + 1e-6);
}

QStringList textsIn(const ReportPage &page, int slot)
{
    QStringList out;
    for (const ReportItem &i : page.items) {
        if (i.kind == ReportItem::Kind::Text && slotOf(i) == slot)
            out << i.text;
    }
    return out;
}

int countIn(const ReportPage &page, int slot, ReportItem::Kind kind)
{
    int n = 0;
    for (const ReportItem &i : page.items)
        n += (i.kind == kind && slotOf(i) == slot) ? 1 : 0;
    return n;
}

// MICR characters are the only items in the field's font.
QList<const ReportItem *> micrItems(const ReportPage &page, int slot = -1)
{
    QList<const ReportItem *> out;
    for (const ReportItem &i : page.items) {
        if (i.fontName == QLatin1String("MICRCHECK") && (slot < 0 || slotOf(i) == slot))
            out << &i;
    }
    return out;
}

// What a slot holds: "check", "FILE COPY", "CUSTOMER RECEIPT" or "empty".
QString slotKind(const ReportPage &page, int slot)
{
    const QStringList texts = textsIn(page, slot);
    if (texts.isEmpty())
        return QStringLiteral("empty");
    if (texts.contains(QStringLiteral("FILE COPY")))
        return QStringLiteral("FILE COPY");
    if (texts.contains(QStringLiteral("CUSTOMER RECEIPT")))
        return QStringLiteral("CUSTOMER RECEIPT");
    return countIn(page, slot, ReportItem::Kind::Picture) == 1 ? QStringLiteral("check") : QStringLiteral("?");
}

} // namespace

class TestCheckPrint : public QObject
{
    Q_OBJECT
private slots:
    void pageModes_data();
    void pageModes();
    void copiesCarryTheirLabelAndNoMicr();
    void preprintedStock();
    void logoNeverPrintedAndHiddenFieldsSkipped();
    void micrLine();
    void micrFollowsTheFieldNotTheSwitch();
    void positionsFollowTheOffsets_data();
    void positionsFollowTheOffsets();
    void valuesOfTheFace_data();
    void valuesOfTheFace();
    void sortOrder();
    void nothingSelected_data();
    void nothingSelected();
    void unsafeSortIsRefused_data();
    void unsafeSortIsRefused();
    void amountOutOfRangeStopsTheJob();
    void badDateStopsTheJob();
    void missingSignaturePrintsTheRest();
};

void TestCheckPrint::pageModes_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("noStubs");
    QTest::addColumn<int>("drafts");
    QTest::addColumn<QStringList>("pages"); // slot kinds per page, joined by ","

    const QString stubs = QStringLiteral("check,FILE COPY,CUSTOMER RECEIPT");
    const QString single = QStringLiteral("check,empty,empty");
    QTest::newRow("top with stubs") << "Top" << false << 2 << QStringList { stubs, stubs };
    QTest::newRow("top without stubs") << "Top" << true << 2 << QStringList { single, single };
    QTest::newRow("top in capitals") << "TOP" << false << 1 << QStringList { stubs };
    QTest::newRow("unknown position acts as top") << "Bottom" << true << 1 << QStringList { single };
    QTest::newRow("three per page") << "3-per-page" << false << 4
                                    << QStringList { QStringLiteral("check,check,check"), single };
    QTest::newRow("three per page, no stubs")
        << "3-Per-Page" << true << 4 << QStringList { QStringLiteral("check,check,check"), single };
}

void TestCheckPrint::pageModes()
{
    QFETCH(QString, position);
    QFETCH(bool, noStubs);
    QFETCH(int, drafts);
    QFETCH(QStringList, pages);
    Account a;
    a.exec(QStringLiteral("update T100 set ExField1='%1'").arg(position));
    QStringList ids;
    for (int i = 1; i <= drafts; ++i) {
        a.draft(i);
        ids << QString::number(i);
    }
    a.job.CheckIDs = ids.join(QLatin1Char(','));
    QVERIFY(a.job.PrintData(noStubs));
    const Report &r = a.printed();
    QStringList got;
    for (const ReportPage &p : r.pages())
        got << QStringList { slotKind(p, 0), slotKind(p, 1), slotKind(p, 2) }.join(QLatin1Char(','));
    QCOMPARE(got, pages);
    // Every check slot carries its MICR line on blank stock.
    for (const ReportPage &p : r.pages()) {
        for (int s = 0; s < 3; ++s)
            QCOMPARE(micrItems(p, s).isEmpty(), slotKind(p, s) != QLatin1String("check"));
    }
    QVERIFY(a.presenter.options.showHelp);
}

void TestCheckPrint::copiesCarryTheirLabelAndNoMicr()
{
    Account a;
    a.draft(1, { { QStringLiteral("PayableTo"), QStringLiteral("Copy Test") } });
    a.job.CheckIDs = QStringLiteral("1");
    QVERIFY(a.job.PrintData(false));
    const ReportPage &page = a.printed().Page(0);
    for (int slot = 1; slot < 3; ++slot) {
        QVERIFY(textsIn(page, slot).contains(QStringLiteral("Copy Test")));
        QCOMPARE(countIn(page, slot, ReportItem::Kind::Picture), 0);
    }
    // The label stands where the signature would, big and bold.
    const double h = hOffset();
    const double v = vOffset() + 3.5;
    const ReportItem *label = nullptr;
    for (const ReportItem &i : page.items) {
        if (i.text == QLatin1String("FILE COPY"))
            label = &i;
    }
    QVERIFY(label);
    QCOMPARE(label->left, MMToXPointPrint(h + 4.83));
    QCOMPARE(label->top, MMToYPointPrint(v + 2.13));
    QCOMPARE(label->width, MMToXPointPrint(6.5));
    QCOMPARE(label->height, MMToYPointPrint(0.6));
    QCOMPARE(label->fontSize, 12);
    QCOMPARE(label->style, FontStyle::Bold);
}

void TestCheckPrint::preprintedStock()
{
    Account a;
    a.exec(QStringLiteral("update T100 set BlankBankStock='0'"));
    a.exec(QStringLiteral("update T200 set Display=1")); // even the hidden custom fields
    a.draft(1);
    a.job.CheckIDs = QStringLiteral("1");
    QVERIFY(a.job.PrintData(true));
    const ReportPage &page = a.printed().Page(0);
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Line), 0);
    QVERIFY(micrItems(page).isEmpty());
    const QStringList expected = {
        QStringLiteral("**123.45"),
        QStringLiteral("12/31/2013"),
        QStringLiteral("Invoice 7"),
        QStringLiteral("O'Brien Supplies\r\n1 Quay St.\r\n\r\n"),
        QStringLiteral("O'Brien Supplies"),
        QStringLiteral("One Hundred  Twenty-Three  and 45 /100"),
    };
    QCOMPARE(textsIn(page, 0), expected);
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Picture), 1);
}

void TestCheckPrint::logoNeverPrintedAndHiddenFieldsSkipped()
{
    Account a;
    a.exec(QStringLiteral("update T200 set Display=1 where ID=11"));
    a.exec(QStringLiteral("update T200 set Display=0 where ID in (12, 2)"));
    a.exec(QStringLiteral("update T100 set Logo='logo.png'"));
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(a.work.file(QStringLiteral("logo.png"))));
    a.draft(1);
    a.job.CheckIDs = QStringLiteral("1");
    QVERIFY(a.job.PrintData(true));
    const ReportPage &page = a.printed().Page(0);
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Picture), 1); // the signature only
    QVERIFY(!textsIn(page, 0).contains(QStringLiteral("Invoice 7")));
    // Six lines are displayed by default; the amount line is now hidden.
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Line), 3);
}

void TestCheckPrint::micrLine()
{
    Account a;
    a.draft(1,
        { { QStringLiteral("CheckNo"), 1001 }, { QStringLiteral("BankRouteNo"), QStringLiteral("076401251") },
            { QStringLiteral("BankAccountNoPre"), QStringLiteral("D") },
            { QStringLiteral("BankAccountNo"), QStringLiteral("0123456789") },
            { QStringLiteral("BankAccountNoPost"), QStringLiteral("C") } });
    a.job.CheckIDs = QStringLiteral("1");
    QVERIFY(a.job.PrintData(false));
    const QList<const ReportItem *> micr = micrItems(a.printed().Page(0));
    const QString first = QStringLiteral("C000001001C ");
    const QString second = QStringLiteral("A076401251AD0123456789C");
    QCOMPARE(micr.size(), first.size() + second.size());
    const double h = hOffset();
    const int top = MMToYPointPrint(vOffset() + 3.08);
    for (int k = 0; k < micr.size(); ++k) {
        const bool inFirst = k < first.size();
        const int n = inFirst ? k : k - int(first.size());
        const double start = inFirst ? 1.345 : 2.8025;
        QCOMPARE(micr[k]->text, (inFirst ? first : second).mid(n, 1));
        QCOMPARE(micr[k]->left, MMToXPointPrint(h + start + n * 0.1243));
        QCOMPARE(micr[k]->top, top);
        QCOMPARE(micr[k]->width, MMToXPointPrint(0.2));
        QCOMPARE(micr[k]->height, MMToYPointPrint(0.4));
        QCOMPARE(micr[k]->fontSize, 11);
        QCOMPARE(micr[k]->style, FontStyle::Regular);
    }
    // The line starts at -0.34 + 0.3 + 1.345 = 1.305 in, 96 x 1.305 x 0.945 = 118.39 -> 118, and stands at
    // -0.25 + 0.18 + 3.08 = 3.01 in, 96 x 3.01 x 0.9559 = 276.22 -> 276.
    QCOMPARE(micr.first()->left, 118);
    QCOMPARE(micr.first()->top, 276);
    // Whole page units only, but the pitch holds along the line.
    const double span = (micr.last()->left - micr[int(first.size())]->left) / Units::UnitsPerInchX;
    QVERIFY(qAbs(span / (second.size() - 1) - 0.1243) < 0.0011);
}

void TestCheckPrint::micrFollowsTheFieldNotTheSwitch()
{
    Account a;
    a.exec(QStringLiteral("update T100 set nodisplaymicr='N'"));
    a.draft(1);
    a.job.CheckIDs = QStringLiteral("1");
    QVERIFY(a.job.PrintData(true));
    QVERIFY(!micrItems(a.printed().Page(0)).isEmpty());

    a.exec(QStringLiteral("update T100 set nodisplaymicr='Y'"));
    a.exec(QStringLiteral("update T200 set Display=0 where ID=37"));
    QVERIFY(a.job.PrintData(true));
    QVERIFY(micrItems(a.printed().Page(0)).isEmpty());
}

void TestCheckPrint::positionsFollowTheOffsets_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("up");
    QTest::addColumn<double>("down");
    // Worked out by hand for the first slot, in page units: 96 x inches x 0.945 across, 96 x inches x 0.9559 down,
    // truncated. The amount is at 6.94, 1.34 in, the amount line starts at 0.3 in, the face margin is 0.3, 0.18 in.
    QTest::addColumn<int>("amountLeft");
    QTest::addColumn<int>("amountTop");
    QTest::addColumn<int>("lineLeft");
    // -0.34 + 0.3 + 6.94 = 6.90 in: 96 x 6.90 x 0.945 = 625.97 -> 625; -0.25 + 0.18 + 1.34 = 1.27 in:
    // 96 x 1.27 x 0.9559 = 116.54 -> 116; -0.34 + 0.3 + 0.3 = 0.26 in: 96 x 0.26 x 0.945 = 23.59 -> 23
    QTest::newRow("defaults") << 0.34 << 0.0 << 0.25 << 0.0 << 625 << 116 << 23;
    // 0.5 + 0.3 + 6.94 = 7.74 in: 702.17 -> 702; 0.25 + 0.18 + 1.34 = 1.77 in: 162.43 -> 162; 1.1 in: 99.79 -> 99
    QTest::newRow("moved right and down") << 0.0 << 0.5 << 0.0 << 0.25 << 702 << 162 << 99;
    // -0.9 + 0.3 + 6.94 = 6.34 in: 575.16 -> 575; -0.5 + 0.18 + 1.34 = 1.02 in: 93.60 -> 93;
    // -0.9 + 0.3 + 0.3 = -0.3 in: 96 x -0.3 x 0.945 = -27.22 -> -27
    QTest::newRow("far up-left, truncated toward zero") << 0.9 << 0.0 << 0.5 << 0.0 << 575 << 93 << -27;
}

void TestCheckPrint::positionsFollowTheOffsets()
{
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, up);
    QFETCH(double, down);
    QFETCH(int, amountLeft);
    QFETCH(int, amountTop);
    QFETCH(int, lineLeft);
    Account a;
    a.exec(QStringLiteral("update T100 set OffsetLeft=%1, OffsetRight=%2, OffsetUp=%3, OffsetDown=%4")
               .arg(left)
               .arg(right)
               .arg(up)
               .arg(down));
    a.exec(QStringLiteral("update T100 set ExField1='3-per-page'"));
    a.draft(1);
    a.draft(2);
    a.job.CheckIDs = QStringLiteral("1,2");
    a.job.SortOrder = QStringLiteral("asc");
    QVERIFY(a.job.PrintData(false));
    const double h = hOffset(left, right);
    const double v = vOffset(up, down);
    const ReportPage &page = a.printed().Page(0);
    QList<const ReportItem *> amounts, lines, signatures;
    for (const ReportItem &i : page.items) {
        if (i.text == QLatin1String("**123.45"))
            amounts << &i;
        if (i.kind == ReportItem::Kind::Line && i.frameWidth == 1 && amounts.size() == lines.size() + 1)
            lines << &i; // the first line after each amount is the amount line
        if (i.kind == ReportItem::Kind::Picture)
            signatures << &i;
    }
    QCOMPARE(amounts.size(), 2);
    QCOMPARE(signatures.size(), 2);
    QCOMPARE(amounts[0]->left, amountLeft);
    QCOMPARE(amounts[0]->top, amountTop);
    QCOMPARE(lines[0]->left, lineLeft);
    for (int slot = 0; slot < 2; ++slot) {
        QCOMPARE(amounts[slot]->left, MMToXPointPrint(h + 6.94));
        QCOMPARE(amounts[slot]->top, MMToYPointPrint(v + 1.34 + 3.5 * slot));
        QCOMPARE(amounts[slot]->width, MMToXPointPrint(1.0));
        QCOMPARE(amounts[slot]->height, MMToYPointPrint(0.2));
        QCOMPARE(lines[slot]->left, MMToXPointPrint(h + 0.3));
        QCOMPARE(lines[slot]->top, MMToYPointPrint(v + 1.78 + 3.5 * slot));
        QCOMPARE(lines[slot]->width, MMToXPointPrint(6.66 - 0.3));
        QCOMPARE(lines[slot]->height, 0);
        QCOMPARE(signatures[slot]->left, MMToXPointPrint(h + 4.83));
        QCOMPARE(signatures[slot]->top, MMToYPointPrint(v + 2.13 + 3.5 * slot));
        QCOMPARE(signatures[slot]->width, MMToXPointPrint(8.08 - 4.83));
        QCOMPARE(signatures[slot]->height, MMToYPointPrint(2.78 - 2.13));
    }
}

void TestCheckPrint::valuesOfTheFace_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("words");
    QTest::newRow("whole thousands") << 21000.0 << "**21000.00" << blanks("Twenty-One·Thousand···and·00/100");
    // More significant digits than a default number format keeps.
    QTest::newRow("seven digits") << 12345.67 << "**12345.67"
                                  << blanks("Twelve·Thousand·Three·Hundred··Forty-Five··and·67·/100");
    QTest::newRow("nine digits") << 1234567.89 << "**1234567.89"
                                 << blanks("One·million·Two·Hundred·Thirty-Four·Thousand·Five·Hundred··Sixty-Seven··"
                                           "and·89·/100");
}

void TestCheckPrint::valuesOfTheFace()
{
    QFETCH(double, amount);
    QFETCH(QString, figures);
    QFETCH(QString, words);
    Account a;
    a.draft(1,
        { { QStringLiteral("BankInfo2"), QStringLiteral("Branch 9") },
            { QStringLiteral("PayerAddr2"), QStringLiteral("Springfield") },
            { QStringLiteral("CheckDate"), QStringLiteral("20130607") }, { QStringLiteral("Amount"), amount } });
    a.job.CheckIDs = QStringLiteral("1");
    QVERIFY(a.job.PrintData(true));
    const QStringList texts = textsIn(a.printed().Page(0), 0);
    const QStringList expected = {
        figures,
        QStringLiteral("My Bank\r\n\r\nBranch 9\r\n"),
        QStringLiteral("67-76890"),
        QStringLiteral("1001"),
        QStringLiteral("No."),
        QStringLiteral("Brackenfold Ltd"),
        QStringLiteral("06/07/2013"),
        QStringLiteral("Date"),
        QStringLiteral("$"),
        QStringLiteral("Invoice 7"),
        QStringLiteral("Memo:"),
        QStringLiteral("Order Of"),
        QStringLiteral("Pay To The"),
        QStringLiteral("O'Brien Supplies\r\n1 Quay St.\r\n\r\n"),
        QStringLiteral("O'Brien Supplies"),
        words,
        QStringLiteral("Dollars"),
    };
    // The MICR characters and the payer's address follow the fixed texts.
    QCOMPARE(texts.mid(0, expected.size()), expected);
    QCOMPARE(texts.last(), QStringLiteral("2 Mill Lane\r\nSpringfield\r\n"));
}

void TestCheckPrint::sortOrder()
{
    Account a;
    a.draft(1, { { QStringLiteral("CheckNo"), 3003 } });
    a.draft(2, { { QStringLiteral("CheckNo"), 1001 } });
    a.draft(3, { { QStringLiteral("CheckNo"), 2002 } });
    a.job.CheckIDs = QStringLiteral("3,1,2");
    a.job.SortField = QStringLiteral("CheckNo");
    a.job.SortOrder = QStringLiteral("asc");
    QVERIFY(a.job.PrintData(true));
    QStringList numbers;
    for (const ReportPage &p : a.printed().pages())
        numbers << textsIn(p, 0).at(3);
    QCOMPARE(numbers, (QStringList { "1001", "2002", "3003" }));

    a.job.SortField = QStringLiteral("CheckID");
    a.job.SortOrder = QStringLiteral("desc");
    QVERIFY(a.job.PrintData(true));
    numbers.clear();
    for (const ReportPage &p : a.printed().pages())
        numbers << textsIn(p, 0).at(3);
    QCOMPARE(numbers, (QStringList { "2002", "1001", "3003" }));
    // Each run starts from an empty report.
    QCOMPARE(a.report.PageCount(), 3);
}

void TestCheckPrint::nothingSelected_data()
{
    QTest::addColumn<QString>("ids");
    QTest::newRow("nothing ticked") << QString();
    QTest::newRow("unknown drafts") << QStringLiteral("41,42");
}

void TestCheckPrint::nothingSelected()
{
    QFETCH(QString, ids);
    Account a;
    a.draft(1);
    a.job.CheckIDs = ids;
    QVERIFY(!a.job.PrintData(false));
    QCOMPARE(a.prompts.informations, QStringList { QStringLiteral("Please select checks by click the checkboxes.") });
    QVERIFY(a.presenter.shown.isEmpty());
}

void TestCheckPrint::unsafeSortIsRefused_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("order");
    QTest::newRow("statement in the column") << "1"
                                             << "CheckID; delete from T104"
                                             << "asc";
    QTest::newRow("statement in the order") << "1"
                                            << "CheckID"
                                            << "asc; delete from T104";
    // One statement still, but no longer a plain direction.
    QTest::newRow("limit after the order") << "1"
                                           << "CheckID"
                                           << "asc limit 1";
    QTest::newRow("second column after the order") << "1"
                                                   << "CheckID"
                                                   << "desc, CheckNo";
    QTest::newRow("statement in the selection") << "1) or (1=1"
                                                << "CheckID"
                                                << "asc";
}

void TestCheckPrint::unsafeSortIsRefused()
{
    QFETCH(QString, ids);
    QFETCH(QString, field);
    QFETCH(QString, order);
    Account a;
    a.draft(1);
    a.job.CheckIDs = ids;
    a.job.SortField = field;
    a.job.SortOrder = order;
    QVERIFY_THROWS_EXCEPTION(QmError, a.job.PrintData(false));
    QVERIFY(a.presenter.shown.isEmpty());
    QCOMPARE(rowsOf(a.dm.currentFile(), QStringLiteral("T104")).size(), 1);
}

void TestCheckPrint::amountOutOfRangeStopsTheJob()
{
    Account a;
    a.draft(1);
    a.draft(2, { { QStringLiteral("Amount"), 123456789.0 } });
    a.job.CheckIDs = QStringLiteral("1,2");
    try {
        a.job.PrintData(false);
        QFAIL("no error");
    } catch (const RangeError &e) {
        QCOMPARE(e.message(), QStringLiteral("Out of range, must between 0.01 - 99999999.99"));
    }
    QVERIFY(a.presenter.shown.isEmpty());
}

void TestCheckPrint::badDateStopsTheJob()
{
    Account a;
    a.draft(1, { { QStringLiteral("CheckDate"), QStringLiteral("2013-12-31") } });
    a.job.CheckIDs = QStringLiteral("1");
    QVERIFY_THROWS_EXCEPTION(ConvertError, a.job.PrintData(false));
    QVERIFY(a.presenter.shown.isEmpty());
}

void TestCheckPrint::missingSignaturePrintsTheRest()
{
    Account a;
    a.draft(1);
    Database db(a.dm.currentFile());
    const QString stored
        = db.select(QStringLiteral("select Signature from T100")).first().text(QStringLiteral("Signature"));
    QCOMPARE(stored, QStringLiteral("signature.jpg"));
    a.job.Signature = LoadAccountPicture(stored, a.dm.GetWorkDir());
    QVERIFY(a.job.Signature.isNull());
    a.job.CheckIDs = QStringLiteral("1");
    QVERIFY(a.job.PrintData(true));
    const ReportPage &page = a.printed().Page(0);
    QCOMPARE(countIn(page, 0, ReportItem::Kind::Picture), 1);
    QVERIFY(textsIn(page, 0).contains(QStringLiteral("**123.45")));

    // A bare file name is looked up in the work folder.
    QImage sig(40, 10, QImage::Format_RGB32);
    sig.fill(Qt::blue);
    QVERIFY(sig.save(a.work.file(QStringLiteral("signature.jpg"))));
    QCOMPARE(LoadAccountPicture(stored, a.dm.GetWorkDir()).size(), QSize(40, 10));
    QVERIFY(LoadAccountPicture(QStringLiteral("/nowhere/signature.jpg"), a.dm.GetWorkDir()).isNull());
}

QTEST_MAIN(TestCheckPrint)
#include "tst_checkprint.moc"
