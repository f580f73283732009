/*
 * Draws a test sheet from fixed measurements in inches, one landscape page in all. The ruled lines
 * come first, then the labels out of a small table. The two helpers turn inches into print units,
 * so the drawing code can be read against a ruler.
 */
#include "render/alignment.h"

#include "render/report.h"
#include "render/units.h"

namespace {

// extra is already in print units and is added after the conversion, so it lengthens the line by
// whole units.
void horizontal(ReportPage &page, double y, double x1, double x2, int extra = 0)
{
    page.addLine(Units::inchesToPrintX(x1), Units::inchesToPrintY(y), Units::inchesToPrintX(x2 - x1) + extra, 0, 1);
}

void vertical(ReportPage &page, double x, double y1, double y2, int extra = 0, int frame = 1)
{
    page.addLine(Units::inchesToPrintX(x), Units::inchesToPrintY(y1), 0, Units::inchesToPrintY(y2 - y1) + extra, frame);
}

} // namespace

void BuildAlignmentPage(Report &report)
{
    report.Clear();
    ReportPage &page = report.AddPage();
    page.setLandscape();

    // The check, 8.5 x 3.5 in, and the top of the bank's band.
    horizontal(page, 1.5, 0.5, 9.0);
    horizontal(page, 5.0, 0.5, 9.0);
    vertical(page, 0.5, 1.5, 5.0);
    vertical(page, 9.0, 1.5, 5.0);
    // The band starts 5.0 - 4.375 = 0.625 in above the bottom edge of the check.
    horizontal(page, 4.375, 0.5, 9.0);

    // Four boxes, each an upper and a lower row.
    const double left = 0.6394;
    const double right = 8.7189;
    horizontal(page, 4.43, left, right, 1);
    horizontal(page, 4.5625, left, right, 1);
    horizontal(page, 4.8125, left, right, 1);
    for (double x : { 0.6394, 3.374, 4.7413, 7.103, 8.7189 })
        vertical(page, x, 4.43, 4.8125, 1);

    // One tick per MICR character position; every fifth from the second is heavy.
    const double pitch = 0.1243;
    // The ruler ends exactly on the boxes' right side: 0.6394 + 65 * 0.1243 = 8.7189. Changing the
    // pitch or either side alone breaks that fit.
    for (int k = 1; k <= 65; ++k) {
        // Heavy for k = 2, 7, 12 up to 62; k = 1 gives -1, which is not zero, so it stays light.
        const bool heavy = (k - 2) % 5 == 0;
        vertical(page, left + k * pitch, 4.5625, 4.8125, heavy ? 0 : 1, heavy ? 2 : 1);
    }

    const QString font = QStringLiteral("Times New Roman");
    const struct
    {
        // x and y are inches and get converted below; w and h go to the page as they stand.
        const char *text;
        double x, y;
        int w, h, size;
        FontStyle style;
    } texts[] = {
        { "Optional Check Number", 1.2, 4.43, 300, 50, 7, FontStyle::Regular },
        { "Routing Number", 3.7, 4.43, 300, 50, 7, FontStyle::Regular },
        { "Account Number", 5.6, 4.43, 300, 50, 7, FontStyle::Regular },
        { "Optional Check Number", 7.3, 4.43, 300, 50, 7, FontStyle::Regular },
        { "Your Check Alignment", 2.5, 2.5, 300, 50, 16, FontStyle::Bold },
        { "Reserved For Banking Code Only Below This Line", 2.8, 4.2, 300, 50, 7, FontStyle::Bold },
        { "Align your check BUTTOM and RIGHT lines", 3.0, 4.83, 350, 50, 7, FontStyle::Bold },
        { "Note:Please make sure your check Routing Number is inside the Rounting Number box.", 1.0, 5.3, 350, 50, 7,
            FontStyle::Bold },
    };
    for (const auto &t : texts) {
        page.addText(Units::inchesToPrintX(t.x), Units::inchesToPrintY(t.y), t.w, t.h, QString::fromLatin1(t.text),
            font, t.size, t.style);
    }
}
