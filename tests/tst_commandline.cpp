// The command line: how words become a command, and the exit statuses a
// script sees, with no window opened.
#include "cli/commandline.h"
#include "cli/commands.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dialvault;

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordsBecomeACommand_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<bool>("misused");
        QTest::newRow("nothing: the windows")
            << QStringList{} << "" << QStringList{} << "" << false;
        QTest::newRow("data folder only")
            << QStringList{"--data-dir", "/x"} << "" << QStringList{} << "/x" << false;
        QTest::newRow("option after the command") << QStringList{"find", "علي", "--data-dir=/y"}
                                                  << "find" << QStringList{"علي"} << "/y" << false;
        QTest::newRow("a name that starts with a dash")
            << QStringList{"find", "--", "-x"} << "find" << QStringList{"-x"} << "" << false;
        QTest::newRow("old conversion")
            << QStringList{"--import-jet", "a.mdb", "b.mdb"} << "import-jet"
            << QStringList{"a.mdb", "b.mdb"} << "" << false;
        QTest::newRow("value missing")
            << QStringList{"--server"} << "" << QStringList{} << "" << true;
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << "" << QStringList{} << "" << true;
        QTest::newRow("English windows")
            << QStringList{"--language=en"} << "" << QStringList{} << "" << false;
        QTest::newRow("a language the program does not speak")
            << QStringList{"--language", "de"} << "" << QStringList{} << "" << true;
        QTest::newRow("a timeout of no time")
            << QStringList{"--timeout=0", "find", "a"} << "" << QStringList{} << "" << true;
        QTest::newRow("a timeout that is no number")
            << QStringList{"find", "a", "--timeout", "5s"} << "" << QStringList{} << "" << true;
    }
    void wordsBecomeACommand()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QFETCH(QString, dataFolder);
        QFETCH(bool, misused);
        const CommandLine line = parseCommandLine(words);
        QCOMPARE(line.command, command);
        QCOMPARE(line.arguments, arguments);
        QCOMPARE(line.dataFolder, dataFolder);
        QCOMPARE(!line.error.isEmpty(), misused);
        QCOMPARE(line.opensWindows(), command.isEmpty() && !misused);
    }

    void exitStatuses_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("printsOut");
        QTest::newRow("help") << QStringList{"--help"} << int(CommandDone) << true;
        QTest::newRow("version") << QStringList{"--version"} << int(CommandDone) << true;
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << int(CommandMisused) << false;
        QTest::newRow("conversion without its files")
            << QStringList{"--import-jet", "a.mdb"} << int(CommandMisused) << false;
        QTest::newRow("conversion of a text file")
            << QStringList{"--import-jet", DIALVAULT_TEST_DATA "/not-a-database.mdb", "NEW"}
            << int(CommandFailed) << false;
        // Refused before the phone book or the network is touched.
        QTest::newRow("sync with an argument")
            << QStringList{"sync", "x"} << int(CommandMisused) << false;
        QTest::newRow("sync over plain http to another machine")
            << QStringList{"sync", "--carddav", "http://dav.example.org/me/book/"}
            << int(CommandFailed) << false;
        QTest::newRow("sync with the password in the address")
            << QStringList{"sync", "--carddav=https://me:secret@dav.example.org/me/book/"}
            << int(CommandFailed) << false;
    }
    void exitStatuses()
    {
        QFETCH(QStringList, words);
        QFETCH(int, status);
        QFETCH(bool, printsOut);
        QTemporaryDir dir;
        if (words.last() == QLatin1String("NEW"))
            words.last() = dir.filePath(QStringLiteral("new.mdb"));
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        QCOMPARE(runCommand(parseCommandLine(words), out, err), status);
        out.flush();
        err.flush();
        QCOMPARE(!outText.isEmpty(), printsOut);
        QCOMPARE(errText.isEmpty(), status == CommandDone);
        QVERIFY(!errText.contains(QLatin1String("secret"))); // a password is never shown
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("new.mdb"))));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
