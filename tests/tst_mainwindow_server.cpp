// The main window over a phone book on a server: a server that is not there
// at start-up, a person without the rights, and a server that goes away and
// comes back while the window is open.
#include "button/paintedbutton.h"
#include "layout/formtextbox.h"
#include "main/mainwindow.h"
#include "main/mainwindowtexts.h"
#include "support/fakedesktop.h"
#include "support/testserver.h"
#include "words/causewords.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

using namespace dialvault;
using namespace dialvault::mainwindowtexts;

namespace {

const QString database = QStringLiteral("tst_mainwindow_server");

// A port on 127.0.0.1 that takes connections and never answers them.
int silentPort(int &fd)
{
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), size) != 0 || listen(fd, 8) != 0
        || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

} // namespace

class TestMainWindowServer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeDesktop> fake;
    std::unique_ptr<MainWindow> form;

    void fill(const QString &name, const QString &phone, const QString &note)
    {
        form->controls().nameBox->setText(name);
        form->controls().phoneBox->setText(phone);
        form->controls().noteBox->setText(note);
    }
    void click(PaintedButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    }
    // A click, and the operation it began waited for.
    [[nodiscard]] bool act(PaintedButton *button)
    {
        click(button);
        return QTest::qWaitFor([this] { return !form->busy(); }, 30000);
    }
    QString lastBox() const { return fake->boxes.isEmpty() ? QString() : fake->boxes.last().text; }
    int rowsNamed(const TestServer &server, const QString &name) const
    {
        return server
            .scalar(database, QStringLiteral("SELECT count(*) FROM test WHERE \"نام\" = ?"), {name})
            .toInt();
    }

private Q_SLOTS:
    void init() { fake = std::make_unique<FakeDesktop>(); }
    void cleanup()
    {
        form.reset();
        fake.reset();
    }

    void startupWithoutServerEndsTheProgram_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("connection refused") << false;
        QTest::newRow("server never answers") << true;
    }
    void startupWithoutServerEndsTheProgram()
    {
        QFETCH(bool, silent);
        int fd = -1;
        const int port = silentPort(fd);
        QVERIFY(port != 0);
        if (!silent)
            ::close(fd);
        fake->server = QStringLiteral("postgresql://clerk:hunter2@127.0.0.1:%1/office").arg(port);
        QElapsedTimer clock;
        clock.start();
        form = std::make_unique<MainWindow>(fake->desktop());
        QVERIFY(!form->start());
        QVERIFY(clock.elapsed() < 10000);
        if (silent)
            ::close(fd);
        QCOMPARE(fake->boxes.size(), 1);
        const QString text = lastBox();
        QVERIFY2(
            text.startsWith(startupFailed() + u'\n' + causeWords(FailureCause::ServerUnreachable)),
            qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("سرور: clerk@127.0.0.1:%1/office").arg(port)),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("hunter2")));
        QCOMPARE(fake->endCount, 1);
        QCOMPARE(fake->exitStatus, 1);
        QVERIFY(fake->shown.isEmpty());
    }

    void startupWithoutRightsNamesTheRight()
    {
        const std::optional<TestServer> server = TestServer::find();
        if (!server)
            QSKIP("no test server: these tests run under CTest");
        QVERIFY(server->freshPhoneBook(database));
        fake->server = server->url(database, QStringLiteral("stranger"));
        form = std::make_unique<MainWindow>(fake->desktop());
        QVERIFY(!form->start());
        QVERIFY2(lastBox().contains(causeWords(FailureCause::PermissionDenied)),
                 qPrintable(lastBox()));
        QVERIFY2(lastBox().contains(QStringLiteral("SELECT ON test_count")), qPrintable(lastBox()));
        QCOMPARE(fake->exitStatus, 1);
    }

    // Each operation while the server is away says so and keeps what was
    // typed; once it is back the next one succeeds, and an add whose outcome
    // was not known is stored once, whether added again or told of.
    void serverAwayAndBack()
    {
        const std::optional<TestServer> server = TestServer::find("faults");
        if (!server)
            QSKIP("no test server: these tests run under CTest");
        QVERIFY(server->freshPhoneBook(database));
        fake->server = server->url(database, QStringLiteral("clerk"));
        form = std::make_unique<MainWindow>(fake->desktop());
        QVERIFY(form->start());
        QCOMPARE(form->controls().countBox->text(), QStringLiteral("0"));
        fill(QStringLiteral("علی"), QStringLiteral("0912"), QStringLiteral("n"));
        QVERIFY(act(form->controls().addButton));
        QCOMPARE(lastBox(), addStored());

        // An add sent as the server goes: its outcome cannot be known.
        QVERIFY(server->kill());
        fill(QStringLiteral("مريم"), QStringLiteral("021"), QStringLiteral(""));
        QVERIFY(act(form->controls().addButton));
        QVERIFY2(lastBox().startsWith(addOutcomeUnknown() + u'\n'
                                      + causeWords(FailureCause::OutcomeUnknown)),
                 qPrintable(lastBox()));
        QCOMPARE(form->controls().nameBox->text(), QStringLiteral("مريم"));
        QCOMPARE(form->controls().phoneBox->text(), QStringLiteral("021"));

        // A search while it is away.
        form->controls().nameBox->setText(QStringLiteral("علی"));
        QVERIFY(act(form->controls().searchButton));
        QVERIFY2(lastBox().startsWith(searchFailed() + u'\n'
                                      + causeWords(FailureCause::ServerUnreachable)),
                 qPrintable(lastBox()));
        QCOMPARE(form->controls().nameBox->text(), QStringLiteral("علی"));

        // Back: the search succeeds, and the add of unknown outcome is told.
        QVERIFY(server->start());
        const int before = fake->boxes.size();
        QVERIFY(act(form->controls().searchButton));
        QCOMPARE(form->controls().phoneBox->text(), QStringLiteral("0912"));
        QCOMPARE(fake->boxes.size(), before + 1);
        QCOMPARE(lastBox(), addSettled().arg(QStringLiteral("مريم")));
        QCOMPARE(form->controls().countBox->text(), QStringLiteral("2"));
        QCOMPARE(rowsNamed(*server, QStringLiteral("مريم")), 1);

        // Away again: the same entry added again once it is back is stored once.
        QVERIFY(server->kill());
        fill(QStringLiteral("سارا"), QStringLiteral("0935"), QStringLiteral("x"));
        QVERIFY(act(form->controls().addButton));
        QVERIFY(lastBox().startsWith(addOutcomeUnknown()));
        QVERIFY(act(form->controls().addButton));
        QVERIFY(lastBox().startsWith(addOutcomeUnknown()));
        QVERIFY(server->start());
        QVERIFY(act(form->controls().addButton));
        QCOMPARE(lastBox(), addStored());
        QCOMPARE(form->controls().countBox->text(), QStringLiteral("3"));
        QCOMPARE(rowsNamed(*server, QStringLiteral("سارا")), 1);
    }
    // A search while the server is stopped: the window goes on turning, a
    // second click is no second search, the deadline ends it with the
    // server's silence told, and once the server goes on so does the work.
    void stoppedServerNeverFreezesTheWindow()
    {
        const std::optional<TestServer> server = TestServer::find("faults");
        if (!server)
            QSKIP("no test server: these tests run under CTest");
        QVERIFY(server->freshPhoneBook(database));
        fake->server = server->url(database, QStringLiteral("clerk"));
        fake->settings.write(QStringLiteral("server timeout"), QStringLiteral("2"));
        form = std::make_unique<MainWindow>(fake->desktop());
        QVERIFY(form->start());
        fill(QStringLiteral("علی"), QStringLiteral("0912"), QString());
        QVERIFY(act(form->controls().addButton));
        QCOMPARE(lastBox(), addStored());
        const qsizetype boxes = fake->boxes.size();

        QVERIFY(server->pause());
        const auto resume = qScopeGuard([&server] { server->resume(); });
        form->controls().nameBox->setText(QStringLiteral("علی"));
        QElapsedTimer clock;
        clock.start();
        click(form->controls().searchButton);
        QVERIFY(form->busy());
        click(form->controls().searchButton);
        qint64 last = 0;
        qint64 longestTurn = 0;
        QTimer turns;
        turns.setInterval(10);
        connect(&turns, &QTimer::timeout, [&] {
            longestTurn = std::max(longestTurn, clock.elapsed() - last);
            last = clock.elapsed();
        });
        turns.start();
        QVERIFY(QTest::qWaitFor([this] { return !form->busy(); }, 20000));
        turns.stop();
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= 1500 && took < 8000, qPrintable(QString::number(took)));
        QVERIFY2(longestTurn < 1000, qPrintable(QString::number(longestTurn)));
        QCOMPARE(fake->boxes.size(), boxes + 1);
        QVERIFY2(
            lastBox().startsWith(searchFailed() + u'\n' + causeWords(FailureCause::ServerBusy)),
            qPrintable(lastBox()));
        QCOMPARE(form->controls().nameBox->text(), QStringLiteral("علی"));

        QVERIFY(server->resume());
        QVERIFY(act(form->controls().searchButton));
        QCOMPARE(form->controls().phoneBox->text(), QStringLiteral("0912"));
    }
    // A primary and its streaming standby behind one address: the primary
    // dies under a running window and the standby is promoted; the window's
    // next add and the command line's next import succeed on it, and the add
    // whose answer died with the primary is stored once.
    void standbyTakesOver()
    {
        const std::optional<TestServer> primary = TestServer::find("primary");
        const std::optional<TestServer> standby = TestServer::find("standby");
        if (!primary || !standby)
            QSKIP("no standby: these tests run under CTest");
        QVERIFY(primary->freshPhoneBook(database));
        const QString url = QStringLiteral("postgresql://clerk@127.0.0.1:%1,127.0.0.1:%2/%3"
                                           "?target_session_attrs=read-write")
                                .arg(primary->port())
                                .arg(standby->port())
                                .arg(database);
        fake->server = url;
        form = std::make_unique<MainWindow>(fake->desktop());
        QVERIFY(form->start());
        fill(QStringLiteral("علی"), QStringLiteral("0912"), QStringLiteral("n"));
        QVERIFY(act(form->controls().addButton));
        QCOMPARE(lastBox(), addStored());
        QVERIFY(QTest::qWaitFor([&] { return rowsNamed(*standby, QStringLiteral("علی")) == 1; },
                                10000));

        QVERIFY(primary->kill());
        fill(QStringLiteral("مريم"), QStringLiteral("021"), QString());
        QVERIFY(act(form->controls().addButton));
        QVERIFY2(lastBox().startsWith(addOutcomeUnknown()), qPrintable(lastBox()));
        QVERIFY(standby->promote());
        QVERIFY(act(form->controls().addButton));
        QCOMPARE(lastBox(), addStored());
        QCOMPARE(form->controls().countBox->text(), QStringLiteral("2"));
        QCOMPARE(rowsNamed(*standby, QStringLiteral("مريم")), 1);

        QTemporaryDir dir;
        QFile cards(dir.filePath(QStringLiteral("cards.vcf")));
        QVERIFY(cards.open(QIODevice::WriteOnly));
        cards.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Sara\r\nTEL:0935\r\nEND:VCARD\r\n");
        cards.close();
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DIALVAULT_SERVER"));
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(DIALVAULT_PROGRAM),
                      {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--server"), url,
                       QStringLiteral("import"), cards.fileName()});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                 QStringLiteral("1 added, 0 duplicates skipped, 0 without name or number\n"));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(rowsNamed(*standby, QStringLiteral("Sara")), 1);
    }
};

QTEST_MAIN(TestMainWindowServer)
#include "tst_mainwindow_server.moc"
