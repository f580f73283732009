#pragma once

#include <QList>
#include <QString>

#include <optional>

// The calibration of one printer: how far everything printed on it is moved,
// on top of the account's offsets, in hundredths of an inch (positive: right
// and down).
struct PrinterProfile
{
    QString queue;
    int rightHundredths = 0;
    int downHundredths = 0;

    double right() const { return rightHundredths / 100.0; }
    double down() const { return downHundredths / 100.0; }
};

// The printer profiles of the work folder, in its file "printers.xml": they
// belong to the machine's printers, so every account printed on one uses its
// profile. Every read parses the file anew.
namespace PrinterProfiles {

// A shift beyond this is no printer's feed: ten inches either way.
constexpr int kMaxHundredths = 1000;
// The file holds a line per printer; a larger one is refused unread.
constexpr qint64 kMaxBytes = 1024 * 1024;

// Work folder + "/printers.xml".
QString path();

// Every profile, in the file's order; none when there is no file. Throws
// SettingsError for a file that cannot be read, is too large or not
// well-formed, or holds a shift that is no number of inches in range.
QList<PrinterProfile> list();
std::optional<PrinterProfile> find(const QString &queue);

// Adds or replaces the queue's profile. The file is written aside and
// replaced only when all of it was written; other profiles are kept.
// Throws RangeError for a shift out of range, SettingsError when the file
// cannot be read or written.
void set(const PrinterProfile &profile);
// Drops the queue's profile; false when it had none.
bool remove(const QString &queue);

// Signed inches with at most two decimals ("0.05", "-.1", "+1.25") within
// the range, as hundredths; nullopt for anything else.
std::optional<int> parseInches(const QString &text);
// Hundredths as inches with two decimals: "-0.05".
QString inchesText(int hundredths);

} // namespace PrinterProfiles
