/*
 * Installs the build tree once into a temporary prefix and checks what arrived there: the list of
 * files, the icons, the menu entry, the metainfo, the manual page and the behaviour of the
 * installed program. initTestCase fills m_prefix, and the tests read it through file(), so they
 * depend on that step but not on one another. Outside programs are started through run(), which
 * hands back the exit code and both output streams for the test to judge. The QM_ macros must be
 * defined as string literals when this is compiled.
 */
#include <QImageReader>
#include <QRegularExpression>
#include <QtTest>

// What `cmake --install` puts into a prefix, and how the installed program
// behaves there.
class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name. initTestCase runs before the tests, and when it fails
    // none of them runs. A slot ending in _data fills the table for the slot it is named after, so
    // the two must be renamed together.
    void initTestCase();
    void installedFiles();
    void icons_data();
    void icons();
    void desktopEntry();
    void metainfo();
    void validators_data();
    void validators();
    void manualPageHoldsTheHelp();
    void versionEverywhere();
    void workFolder_data();
    void workFolder();

private:
    struct Run
    {
        // Stays -1 when the program did not start, ran out of time or crashed, so a check for 0
        // fails in those cases too.
        int code = -1;
        QString out;
        QString err;
    };
    static Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = {});
    // Only builds the path inside the prefix; whether something exists there is for the caller to
    // check.
    QString file(const QString &relative) const { return m_prefix.filePath(relative); }
    static QString appId() { return QStringLiteral(QM_APP_ID); }
    QMap<QString, QString> desktopKeys() const;

    // Lives as long as the test object and takes the installed files with it when destroyed.
    QTemporaryDir m_prefix;
};

TestInstall::Run TestInstall::run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    // An empty env means the environment of the test itself. To change one variable, a caller must
    // start from systemEnvironment(), as a set with only that variable would drop PATH and the
    // rest.
    p.setProcessEnvironment(env.isEmpty() ? QProcessEnvironment::systemEnvironment() : env);
    p.start(program, args);
    Run r;
    // This also waits for the start, so a missing program ends here as well as one still running
    // after 120 seconds; errorString() tells which.
    if (!p.waitForFinished(120000)) {
        r.err = QStringLiteral("%1 did not finish: %2").arg(program, p.errorString());
        return r;
    }
    // exitCode() means something only after a normal exit.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const Run r = run(QStringLiteral(QM_CMAKE),
        { QStringLiteral("--install"), QStringLiteral(QM_BINARY_DIR), QStringLiteral("--prefix"), m_prefix.path() });
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
}

// Exactly these, so that nothing of the build (tests, tools, libraries) slips in.
void TestInstall::installedFiles()
{
    QStringList found;
    // Hidden files are listed too, so a stray dot file fails the test. Folders are not, so an
    // empty one goes unnoticed.
    QDirIterator it(m_prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(m_prefix.path()).relativeFilePath(it.next());
    // The iterator promises no order, and the place of the names built from appId() depends on its
    // value, so both lists are sorted before they are compared.
    found.sort();
    QStringList expected { QStringLiteral("bin/quillmoor"),
        QStringLiteral("share/applications/%1.desktop").arg(appId()),
        QStringLiteral("share/doc/quillmoor/changelog.gz"), QStringLiteral("share/doc/quillmoor/copyright"),
        QStringLiteral("share/icons/hicolor/128x128/apps/quillmoor.png"),
        QStringLiteral("share/icons/hicolor/256x256/apps/quillmoor.png"),
        QStringLiteral("share/icons/hicolor/48x48/apps/quillmoor.png"),
        QStringLiteral("share/icons/hicolor/scalable/apps/quillmoor.svg"),
        QStringLiteral("share/man/man1/quillmoor.1.gz"),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId()) };
    expected.sort();
    QCOMPARE(found, expected);
    // The list above says nothing about permissions.
    QVERIFY(QFileInfo(file(QStringLiteral("bin/quillmoor"))).isExecutable());
}

void TestInstall::icons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // One arg() call fills both %1: 48 gives the folder 48x48 and the expected size 48 by 48.
    for (int n : { 48, 128, 256 })
        QTest::newRow(qPrintable(QString::number(n)))
            << QStringLiteral("share/icons/hicolor/%1x%1/apps/quillmoor.png").arg(n) << QSize(n, n);
}

// Each picture is of the size its folder says, and has a transparent corner
// (a square of paper would look pasted on in the menu).
void TestInstall::icons()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(file(path));
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    // Alpha 0 is fully transparent and 255 opaque; only the top left pixel is looked at.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

// Reads the entry as one flat map without regard to group headers, so a key found in two groups
// keeps its last value. A file that cannot be opened gives an empty map, which desktopEntry rules
// out first.
QMap<QString, QString> TestInstall::desktopKeys() const
{
    QFile f(file(QStringLiteral("share/applications/%1.desktop").arg(appId())));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Cuts at the first equals sign only: "A=b=c" gives the key "A" with the value "b=c".
        // Lines without one, or starting with one, are left out.
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// The menu entry starts the installed program and finds its icon.
void TestInstall::desktopEntry()
{
    const QMap<QString, QString> keys = desktopKeys();
    QVERIFY(!keys.isEmpty());
    QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    // Takes the first word, so "quillmoor %F" would give "quillmoor". It has to be a bare name,
    // since it is looked up under bin/.
    const QString program = keys.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    QVERIFY(QFileInfo(file(QStringLiteral("bin/") + program)).isExecutable());
    const QString icon = keys.value(QStringLiteral("Icon"));
    QVERIFY(QFileInfo::exists(file(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
    QVERIFY(QFileInfo::exists(file(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))));
    // Split into a list so that contains() compares whole categories, not parts of longer names.
    const QStringList categories = keys.value(QStringLiteral("Categories")).split(QLatin1Char(';'));
    QVERIFY(categories.contains(QStringLiteral("Office")));
    QVERIFY(categories.contains(QStringLiteral("Finance")));
    // The window's class, which docks use to match a running window to its entry.
    QCOMPARE(keys.value(QStringLiteral("StartupWMClass")), program);
}

// Searches the text and does not parse the XML, so spacing and the order of attributes count. The
// match is the first release element in the file, which means that a new release has to be added
// above the older ones.
void TestInstall::metainfo()
{
    QFile f(file(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId())));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    QVERIFY(xml.contains(QStringLiteral("<id>%1</id>").arg(appId())));
    QVERIFY(xml.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(appId())));
    QVERIFY(xml.contains(QStringLiteral("<binary>quillmoor</binary>")));
    // The newest release is this build's version.
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\" date=\"(\\d{4}-\\d\\d-\\d\\d)\""))
              .match(xml);
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1), QStringLiteral(QM_VERSION));
}

void TestInstall::validators_data()
{
    // Each row is one command: the program, its options, and a target inside the prefix that
    // becomes the last argument.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("target");
    QTest::newRow("desktop-file-validate")
        << "desktop-file-validate" << QStringList() << QStringLiteral("share/applications/%1.desktop").arg(appId());
    QTest::newRow("appstreamcli validate") << "appstreamcli" << QStringList { "validate", "--no-net", "--pedantic" }
                                           << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId());
    // The metainfo with the desktop entry and icons it names.
    QTest::newRow("appstreamcli validate-tree") << "appstreamcli" << QStringList { "validate-tree", "--no-net" } << "";
    // What lintian runs on a manual page.
    QTest::newRow("man --warnings") << "man" << QStringList { "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z" }
                                    << "share/man/man1/quillmoor.1.gz";
}

// The Debian tools that check these files find nothing to say.
void TestInstall::validators()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, target);
    // Skips this row only; the rows for other tools still run.
    if (QStandardPaths::findExecutable(program).isEmpty())
        QSKIP(qPrintable(program + QStringLiteral(" is not installed (tools/setup-deps.sh --test installs it)")));
    const Run r = run(program, args << file(target));
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    // For man, anything on the error stream counts as a finding even with exit code 0. Its
    // standard output is the formatted page, which must not be searched for the tags below.
    if (program == QLatin1String("man")) {
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        return;
    }
    // The maker's domain, quillmoor.example, has a reserved top-level name that
    // appstreamcli does not know; that note is expected, any other is not.
    const QStringList lines = (r.out + r.err).split(QLatin1Char('\n'));
    // The exit code is not enough, because a run with remarks marked I: can still end with 0. The
    // expected tag is matched with a space on both sides, so a longer tag containing it does not
    // pass.
    for (const QString &line : lines) {
        const QString tag = line.trimmed();
        if (tag.startsWith(QLatin1String("E:")) || tag.startsWith(QLatin1String("W:"))
            || (tag.startsWith(QLatin1String("I:")) && !tag.contains(QLatin1String(" cid-maybe-not-rdns "))))
            QFAIL(qPrintable(r.out + r.err));
    }
}

// Every entry of --help reaches the manual page, as the reader sees it.
void TestInstall::manualPageHoldsTheHelp()
{
    if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
        QSKIP("man is not installed");
    const Run help = run(file(QStringLiteral("bin/quillmoor")), { QStringLiteral("--help") });
    QCOMPARE(help.code, 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A wide page keeps long entries from being wrapped, which would break the text search below.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
    const Run man = run(QStringLiteral("man"),
        { QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-P"), QStringLiteral("cat"),
            QStringLiteral("-l"), file(QStringLiteral("share/man/man1/quillmoor.1.gz")) },
        env);
    QCOMPARE(man.code, 0);
    // Hyphens may come out as minus signs; words and spacing are what count.
    QString page = man.out;
    // The help is written with plain hyphens, so an option such as --version is found only after
    // both Unicode forms are turned back.
    page.replace(QChar(0x2010), QLatin1Char('-')).replace(QChar(0x2212), QLatin1Char('-'));
    QStringList entries;
    const QStringList lines = help.out.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // An entry is indented by exactly two spaces and ends at the next double space: "  init
        // Some text" gives "init". Lines indented further are continuations and are passed over.
        if (line.startsWith(QLatin1String("  ")) && !line.at(2).isSpace())
            entries << line.mid(2).section(QStringLiteral("  "), 0, 0);
    }
    // Without these two, a change in the layout of the help could leave the list empty and the
    // loop below would pass without checking anything.
    QVERIFY(entries.contains(QStringLiteral("init")));
    QVERIFY(entries.contains(QStringLiteral("--version")));
    // The line break and seven spaces are the indent of body text in the formatted page, so an
    // entry must begin a line and not merely be mentioned in a sentence.
    for (const QString &entry : std::as_const(entries))
        QVERIFY2(page.contains(QStringLiteral("\n       ") + entry), qPrintable(entry));
    for (const char *heading : { "SYNOPSIS", "DESCRIPTION", "COMMANDS", "GLOBAL OPTIONS", "FILES", "EXIT STATUS" })
        QVERIFY2(page.contains(QLatin1Char('\n') + QLatin1String(heading) + QLatin1Char('\n')), heading);
}

// --version, the manual page and the metainfo name the version of the build.
void TestInstall::versionEverywhere()
{
    const Run r = run(file(QStringLiteral("bin/quillmoor")), { QStringLiteral("--version") });
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("Quillmoor %1\n").arg(QStringLiteral(QM_VERSION)));
    // Looks at the source of the page, not the formatted text, which is why the version is
    // expected inside quotes.
    const Run zcat
        = run(QStringLiteral("gzip"), { QStringLiteral("-dc"), file(QStringLiteral("share/man/man1/quillmoor.1.gz")) });
    QCOMPARE(zcat.code, 0);
    QVERIFY2(zcat.out.contains(QStringLiteral("\"Quillmoor %1\"").arg(QStringLiteral(QM_VERSION))),
        qPrintable(zcat.out.left(300)));
}

void TestInstall::workFolder_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed with its menu entry") << true;
    QTest::newRow("a copy on its own") << false;
}

// An installed program never keeps its settings and accounts in its own
// folder, even when it may write there (root): they go to the user's data
// folder. A copy of the program on its own keeps them beside it.
void TestInstall::workFolder()
{
    QFETCH(bool, installed);
    QTemporaryDir home;
    QString bin = file(QStringLiteral("bin"));
    QTemporaryDir copy;
    // Only the binary is copied, so the share folder with the menu entry is missing beside it.
    // That is the difference between the two rows.
    if (!installed) {
        bin = copy.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QFile::copy(file(QStringLiteral("bin/quillmoor")), bin + QStringLiteral("/quillmoor")));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Values from the tester's own environment must not decide the folder. With XDG_DATA_HOME
    // unset, the data folder is .local/share under HOME, which points to a temporary folder here
    // and so keeps real accounts out of the test.
    env.remove(QStringLiteral("QUILLMOOR_WORK_DIR"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.insert(QStringLiteral("HOME"), home.path());
    const Run r = run(bin + QStringLiteral("/quillmoor"), { QStringLiteral("init") }, env);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QString expected = installed ? home.path() + QStringLiteral("/.local/share/Quillmoor/Brackenfold.db")
                                       : bin + QStringLiteral("/Brackenfold.db");
    QCOMPARE(r.out.trimmed(), expected);
    // Hidden entries and folders count too. The prefix is shared, so this also covers what earlier
    // runs of the installed program might have left in bin.
    if (installed)
        QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { QStringLiteral("quillmoor") });
}

// Runs without a display: QImage needs no GUI application to load a picture.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
