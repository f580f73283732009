#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// One queue of the system's print service (CUPS), as the service reports it.
struct PrintQueue
{
    QString name;
    QString description;
    bool isDefault = false;
    // Stopped by its administrator: jobs would wait instead of printing.
    bool paused = false;
    // Rejecting jobs: the service would refuse one.
    bool accepting = true;
    // The queue's default options (paper, scaling, resolution, ...) by name.
    QMap<QString, QString> defaults;
};

namespace PrintQueues {

// Every queue of the print service the client library is pointed at
// ($CUPS_SERVER, else the system's), instances left out. Throws PrintError
// when the service cannot be reached.
QList<PrintQueue> list();

// The queue of exactly that name, if the service has one.
std::optional<PrintQueue> find(const QString &name);

// The queue a job may go to now. Throws PrintError, with one line saying
// why, when there is no such queue, it is paused or it rejects jobs.
PrintQueue ready(const QString &name);

// Defaults of a queue that would move what is printed on a check: paper other
// than US Letter, a scaling or several pages to a sheet, a coarse resolution.
// One sentence each, saying what to change; empty when there is none.
QStringList placementWarnings(const PrintQueue &queue);

// "na_letter_8.5x11in" and its other names.
bool isLetter(const QString &media);

} // namespace PrintQueues
