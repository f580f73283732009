#pragma once

#include <QLabel>

// A one-line label that keeps its whole text in view when its room is
// smaller than the text: the text is drawn in a smaller size of the label's
// font, down to a least size; only beyond that is it cut, and the cut is
// marked with "…" at its end. The whole text stays the label's text, for the
// tooltip and for screen readers.
class FittingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FittingLabel(QWidget *parent = nullptr);

    // Off, the label draws as a plain label does (clipped at its edge).
    void setFitting(bool on);
    bool isFitting() const { return m_fitting; }

    // The least point size the text is drawn in (6 unless set).
    void setLeastPointSize(qreal points);
    qreal leastPointSize() const { return m_least; }

    // The font the text is drawn in at the label's present size.
    QFont shownFont() const;
    // The text as drawn: the whole text, or its start when cut.
    QString shownText() const;
    // Whether the text is drawn at the label's own size (nothing shrunk or cut).
    bool fitsAsSet() const;

    // A fitting label can be given less room than its text takes.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *e) override;

private:
    struct Fit
    {
        QFont font;
        QString text;
        bool cut = false;
    };
    Fit fit() const;
    // The font of the "…" mark: the label's own font may lack the glyph.
    QFont markFont(const QFont &shown) const;

    bool m_fitting = true;
    qreal m_least = 6;
};
