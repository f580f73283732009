#pragma once

#include "printing/printqueues.h"

#include <QDialog>
#include <QList>

class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;

// Calibration per printer: lists the print queues, prints the alignment page
// on the chosen one and keeps the shift measured on it as the queue's
// profile in the work folder, which every account printed there uses.
class TPrinterCalibrationFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TPrinterCalibrationFrm(QWidget *parent = nullptr);

    // One visit: made, shown modally, released.
    static int run(QWidget *owner);

    // The queue picked in the list; empty when none.
    QString currentQueue() const;

private:
    void loadQueues();
    void queueChanged();
    void btnPrintAlignmentClick();
    void btnSaveClick();
    void btnRemoveClick();
    void showProfile();

    QList<PrintQueue> m_queues;
    QListWidget *lstPrinters;
    QLabel *lblInstructions;
    QPushButton *btnPrintAlignment;
    QDoubleSpinBox *fseRight;
    QDoubleSpinBox *fseDown;
    QLabel *lblProfile;
    QPushButton *btnSave;
    QPushButton *btnRemove;
    QPushButton *btnClose;
};
