#pragma once

#include "render/face/fittinglabel.h"

// A label in the bundled E-13B font "MICRCHECK", sized to its text: the MICR
// line of the check face, the editor and the setup's preview. It draws as a
// plain label unless told to fit its text into less room.
class MicrLabel : public FittingLabel
{
    Q_OBJECT
public:
    explicit MicrLabel(QWidget *parent = nullptr);
    MicrLabel(const QString &text, QWidget *parent = nullptr);

    // The size in points of the MICR font (11 on a check face).
    void setPointSize(int points);
    // Sets the text and fits the label to it.
    void setMicrText(const QString &text);
};
