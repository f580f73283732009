#pragma once

#include <QString>
#include <stdexcept>

// Errors that stop the command in progress and reach the user through the
// application's error box (or one line on stderr for the command line).
class QmError : public std::runtime_error
{
public:
    explicit QmError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The database layer: SQLite's own message, with the statement or file it concerns.
class DbError : public QmError
{
public:
    using QmError::QmError;
};

// Text that should hold a number or a date and does not.
class ConvertError : public QmError
{
public:
    using QmError::QmError;
};

// The settings file cannot be read, parsed or written.
class SettingsError : public QmError
{
public:
    using QmError::QmError;
};

// A value outside the range an operation accepts (amount in words).
class RangeError : public QmError
{
public:
    using QmError::QmError;
};

// The print service cannot be reached, or a printer is missing, paused or refuses the job.
class PrintError : public QmError
{
public:
    using QmError::QmError;
};
