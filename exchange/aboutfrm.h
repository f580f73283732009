#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "About Quillmoor": the program's name, version, licence and the origin of
// its MICR font.
class TAboutFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget *parent = nullptr);

    static int run(QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;
};
