#pragma once

#include <QWidget>

// An inch ruler along a check face. Zero sits at origin() pixels from the
// ruler's start, so that the scale lines up with the face beside it.
class TarnRuler : public QWidget
{
    Q_OBJECT
public:
    explicit TarnRuler(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    // Every conversion between inches and screen pixels uses this: 96.
    int pixelsPerInch() const;

    int origin() const { return m_origin; }
    void setOrigin(int pixels);

    // Across the scale: the ruler's height when horizontal, width when vertical.
    static constexpr int Thickness = 19;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    int m_origin = 0;
};

// The square where the two rulers meet.
class TarnRulerCorner : public QWidget
{
    Q_OBJECT
public:
    explicit TarnRulerCorner(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
