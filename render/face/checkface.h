#pragma once

#include "render/facetexts.h"

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QList>

struct LayoutField;
class QLabel;

// The check face: one control per layout field role (IDs 1 to 29, 37 and 38;
// the stub fields 30 to 36 have none), each named after its role, on a panel
// of 817 x 351 pixels. Placement (from the layout fields) and contents (the
// texts of a draft, the pictures) are set apart, so that a designer can place
// and move controls while a preview fills them.
class CheckFace : public QFrame
{
    Q_OBJECT
public:
    enum class Kind
    {
        None, // no control for this ID
        Label,
        Line,
        Picture
    };

    explicit CheckFace(QWidget *parent = nullptr);

    static QList<int> fieldIds();
    static Kind kindOf(int id);
    // Object name of the role's control ("lblAmount", "ShpAmount", ...); empty for none.
    static QString controlName(int id);
    // Roles whose caption is the field's fixed text (FldText).
    static bool isFixedText(int id);

    // The role's control, or null. Labels are QLabel (the MICR line a
    // MicrLabel), lines and pictures plain widgets.
    QWidget *fieldWidget(int id) const;
    // The role of one of the face's controls, or 0.
    int fieldIdOf(const QWidget *control) const;

    // Places, sizes, styles and shows or hides the role's control by the
    // screen rules (96 pixels per inch, no offsets); a fixed-text role also
    // takes its caption from the field. IDs without a control are ignored.
    // Throws RangeError for a position that cannot lie on the face.
    void placeField(const LayoutField &field);
    void placeFields(const QList<LayoutField> &fields);

    // Caption of a label role, kept as given (line breaks "\r\n"); the label
    // sizes itself to it.
    void setFieldText(int id, const QString &text);
    QString fieldText(int id) const;
    // Sets the captions present in texts; the others keep theirs.
    void setFieldTexts(const FaceTexts &texts);

    // The logo (11) and signature (20) pictures, stretched to their bounds;
    // a null image clears one.
    void setPicture(int id, const QImage &picture);
    QImage picture(int id) const;

    void setFieldVisible(int id, bool visible);

    // Ink of a label's text or a line's bar (black unless changed), so that a
    // designer can mark its selection.
    void setFieldColor(int id, const QColor &color);
    QColor fieldColor(int id) const;

    static constexpr int FaceWidth = 817;
    static constexpr int FaceHeight = 351;
    QSize sizeHint() const override;

private:
    QHash<int, QWidget *> m_controls;
    QHash<int, QString> m_texts;
};
