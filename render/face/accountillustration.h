#pragma once

#include <QFont>
#include <QRectF>
#include <QWidget>

// A drawn example of where the characters before and after the account
// number stand: a MICR line with those two symbols circled, the three entry
// boxes that hold them, and the letters that stand for the MICR symbols.
class AccountIllustration : public QWidget
{
    Q_OBJECT
public:
    explicit AccountIllustration(QWidget *parent = nullptr);

    // The sample line, its prefix "A" and suffix "C" around the account number.
    static QString sampleLine();
    static int prefixIndex();
    static int suffixIndex();

    // Where the glyph at index of the sample line stands, and the circles.
    QRectF glyphRect(int index) const;
    QRectF prefixMark() const;
    QRectF suffixMark() const;
    QFont micrFont() const;

    QSize sizeHint() const override { return QSize(464, 224); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointF lineOrigin() const;
    QRectF mark(int index) const;
};
