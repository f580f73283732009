#pragma once

#include <QString>

// A manual page (section 1) made from a program's --help text, so that the
// two never disagree. The help text has this form:
//   usage: NAME ...            the synopsis; lines indented below it continue it
//   (blank line)
//   text at column 0           paragraphs of the description
//   Heading:                   a line of its own after a blank line starts a section
//     term  text               an entry: the term two blanks in, its text from column 18;
//         more term            a line indented less than column 18 continues the term
//                     text     a line at column 18 or further continues the text
namespace ManPage {

struct Page
{
    QString name; // the program's file name, e.g. "quillmoor"
    QString summary; // one line for NAME
    QString footer; // what --version prints
    QString date; // yyyy-MM-dd
};

constexpr int kTextColumn = 18;

// The page in roff (man macros). Empty, with `problem` set, when the help
// text lacks its usage line.
QString fromHelp(const QString &help, const Page &page, QString *problem);

// A term marked up: the leading word and options bold, upper-case
// placeholders italic.
QString term(const QString &text);

// Text escaped for roff: backslashes, options' hyphens, a leading dot or quote.
QString escaped(const QString &text);

} // namespace ManPage
