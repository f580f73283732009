/*
 * Compares the roff made from help text with the strings it should be. One test sends a complete
 * help text through fromHelp() and compares the whole page, two more feed term() and escaped()
 * from tables of rows, and the last takes the path where fromHelp() refuses its input. The tests
 * share no state, so each can run alone.
 */
#include "tools/manpage/manpage.h"

#include <QtTest>

class TestManPage : public QObject
{
    Q_OBJECT
private slots:
    void wholePage();
    // Qt Test pairs the two slots by name: terms_data() fills the table, then terms() runs once
    // for each row. The escapes pair works the same way.
    void terms_data();
    void terms();
    void escapes_data();
    void escapes();
    void helpWithoutUsageLine();
};

// Every form the help text uses, and what each becomes.
void TestManPage::wholePage()
{
    // The columns of this text are part of the test. The import entry has its second line at
    // column 9, which continues the term, and its text from column 18. The line after NAME.db ends
    // with a colon but has no blank line before it, so it must come out as a paragraph.
    const QString help = QStringLiteral("usage: prog [--dir DIR] COMMAND\n"
                                        "       prog --version\n"
                                        "\n"
                                        "Prog does things. Without a command it\n"
                                        "opens its window.\n"
                                        "\n"
                                        "A second paragraph.\n"
                                        "\n"
                                        "Commands:\n"
                                        "  init            create the account\n"
                                        "  import FILE [--map F=C]\n"
                                        "         [--test]\n"
                                        "                  read FILE; with --test only count\n"
                                        "                  its rows\n"
                                        "  long-name\n"
                                        "                  text on the next line\n"
                                        "\n"
                                        "Files:\n"
                                        "  NAME.db         an account\n"
                                        "The folder is chosen: not a heading:\n"
                                        ".hidden stays text\n");
    const ManPage::Page page { QStringLiteral("prog"), QStringLiteral("does things"), QStringLiteral("Prog 1.2.3"),
        QStringLiteral("2026-01-31") };
    QString problem;
    const QString roff = ManPage::fromHelp(help, page, &problem);
    // fromHelp() leaves the problem untouched on success. Checking it first makes a refusal show
    // its reason instead of a long difference between pages.
    QCOMPARE(problem, QString());
    // Backslashes are doubled for C++: the page itself holds \fB, \- and \&. The comparison is
    // exact, so blanks and the final line break count too.
    const QString expected
        = QStringLiteral(".\\\" Made from the program's --help text; change that text, not this page.\n"
                         ".TH PROG 1 \"2026-01-31\" \"Prog 1.2.3\" \"User Commands\"\n"
                         ".SH NAME\n"
                         "prog \\- does things\n"
                         ".SH SYNOPSIS\n"
                         "\\fBprog\\fR [\\fB\\-\\-dir\\fR \\fIDIR\\fR] \\fICOMMAND\\fR\n"
                         ".br\n"
                         "\\fBprog\\fR \\fB\\-\\-version\\fR\n"
                         ".SH \"DESCRIPTION\"\n"
                         "Prog does things. Without a command it\n"
                         "opens its window.\n"
                         ".PP\n"
                         "A second paragraph.\n"
                         ".SH \"COMMANDS\"\n"
                         ".TP\n"
                         "\\fBinit\\fR\n"
                         "create the account\n"
                         ".TP\n"
                         "\\fBimport\\fR \\fIFILE\\fR [\\fB\\-\\-map\\fR \\fIF\\fR=\\fIC\\fR] [\\fB\\-\\-test\\fR]\n"
                         "read FILE; with \\-\\-test only count\n"
                         "its rows\n"
                         ".TP\n"
                         "\\fBlong\\-name\\fR\n"
                         "text on the next line\n"
                         ".SH \"FILES\"\n"
                         ".TP\n"
                         "\\fINAME\\fR.db\n"
                         "an account\n"
                         ".PP\n"
                         "The folder is chosen: not a heading:\n"
                         "\\&.hidden stays text\n");
    QCOMPARE(roff, expected);
}

void TestManPage::terms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("roff");
    // A comma is no word character, so each ID starts a new word and gets its own italics, while
    // the dots stay plain.
    QTest::newRow("command with placeholders")
        << "print --ids ID,ID,... --pdf FILE"
        << "\\fBprint\\fR \\fB\\-\\-ids\\fR \\fIID\\fR,\\fIID\\fR,... \\fB\\-\\-pdf\\fR \\fIFILE\\fR";
    // The leading word runs to the first blank or capital, so the hyphen stays inside the bold
    // part.
    QTest::newRow("hyphenated command") << "new-account NAME"
                                        << "\\fBnew\\-account\\fR \\fINAME\\fR";
    QTest::newRow("option with short form") << "--help, -h"
                                            << "\\fB\\-\\-help\\fR, \\fB\\-h\\fR";
    // The capitals MM stop at a slash, so everything up to the next blank is copied plain; FILE
    // after it is marked as usual.
    QTest::newRow("date format is no placeholder") << "export --from MM/dd/yyyy FILE"
                                                   << "\\fBexport\\fR \\fB\\-\\-from\\fR MM/dd/yyyy \\fIFILE\\fR";
    QTest::newRow("capitalised word is no placeholder") << "report [--payer TEXT] Amount"
                                                        << "\\fBreport\\fR [\\fB\\-\\-payer\\fR \\fITEXT\\fR] Amount";
    // Past the start of a term, lower-case words that belong to no option stay plain.
    QTest::newRow("choices") << "--order asc|desc"
                             << "\\fB\\-\\-order\\fR asc|desc";
    QTest::newRow("exit status") << "2"
                                 << "\\fB2\\fR";
    QTest::newRow("backslash") << "a\\b"
                               << "\\fBa\\eb\\fR";
}

void TestManPage::terms()
{
    QFETCH(QString, text);
    QFETCH(QString, roff);
    QCOMPARE(ManPage::term(text), roff);
}

void TestManPage::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("roff");
    QTest::newRow("options") << "with --no-stubs or -h"
                             << "with \\-\\-no\\-stubs or \\-h";
    // These hyphens follow a letter with no option open, so they are not escaped.
    QTest::newRow("words keep their hyphens") << "Twenty-Three and check-digit"
                                              << "Twenty-Three and check-digit";
    QTest::newRow("option in brackets") << "[--test] (--map)"
                                        << "[\\-\\-test] (\\-\\-map)";
    QTest::newRow("backslash") << "C:\\folder"
                               << "C:\\efolder";
    // A hyphen with a blank after it opens no option.
    QTest::newRow("minus amount stays") << "a - b"
                                        << "a - b";
}

void TestManPage::escapes()
{
    QFETCH(QString, text);
    QFETCH(QString, roff);
    QCOMPARE(ManPage::escaped(text), roff);
}

void TestManPage::helpWithoutUsageLine()
{
    QString problem;
    // The page fields are fillers, since fromHelp() returns before it uses them.
    const QString roff = ManPage::fromHelp(QStringLiteral("Commands:\n  init  create\n"),
        { QStringLiteral("prog"), QStringLiteral("s"), QStringLiteral("v"), QStringLiteral("d") }, &problem);
    QCOMPARE(roff, QString());
    // Looks for the key word alone, so the rest of the message can be reworded.
    QVERIFY(problem.contains(QStringLiteral("usage:")));
}

QTEST_GUILESS_MAIN(TestManPage)
#include "tst_manpage.moc"
