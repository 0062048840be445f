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
#include <QLineEdit>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
            text.startsWith(startupFailed + u'\n' + causeWords(FailureCause::ServerUnreachable)),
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
        click(form->controls().addButton);
        QCOMPARE(lastBox(), addStored);

        // An add sent as the server goes: its outcome cannot be known.
        QVERIFY(server->kill());
        fill(QStringLiteral("مريم"), QStringLiteral("021"), QStringLiteral(""));
        click(form->controls().addButton);
        QVERIFY2(lastBox().startsWith(addOutcomeUnknown + u'\n'
                                      + causeWords(FailureCause::OutcomeUnknown)),
                 qPrintable(lastBox()));
        QCOMPARE(form->controls().nameBox->text(), QStringLiteral("مريم"));
        QCOMPARE(form->controls().phoneBox->text(), QStringLiteral("021"));

        // A search while it is away.
        form->controls().nameBox->setText(QStringLiteral("علی"));
        click(form->controls().searchButton);
        QVERIFY2(lastBox().startsWith(searchFailed + u'\n'
                                      + causeWords(FailureCause::ServerUnreachable)),
                 qPrintable(lastBox()));
        QCOMPARE(form->controls().nameBox->text(), QStringLiteral("علی"));

        // Back: the search succeeds, and the add of unknown outcome is told.
        QVERIFY(server->start());
        const int before = fake->boxes.size();
        click(form->controls().searchButton);
        QCOMPARE(form->controls().phoneBox->text(), QStringLiteral("0912"));
        QCOMPARE(fake->boxes.size(), before + 1);
        QCOMPARE(lastBox(), addSettled.arg(QStringLiteral("مريم")));
        QCOMPARE(form->controls().countBox->text(), QStringLiteral("2"));
        QCOMPARE(rowsNamed(*server, QStringLiteral("مريم")), 1);

        // Away again: the same entry added again once it is back is stored once.
        QVERIFY(server->kill());
        fill(QStringLiteral("سارا"), QStringLiteral("0935"), QStringLiteral("x"));
        click(form->controls().addButton);
        QVERIFY(lastBox().startsWith(addOutcomeUnknown));
        click(form->controls().addButton);
        QVERIFY(lastBox().startsWith(addOutcomeUnknown));
        QVERIFY(server->start());
        click(form->controls().addButton);
        QCOMPARE(lastBox(), addStored);
        QCOMPARE(form->controls().countBox->text(), QStringLiteral("3"));
        QCOMPARE(rowsNamed(*server, QStringLiteral("سارا")), 1);
    }
};

QTEST_MAIN(TestMainWindowServer)
#include "tst_mainwindow_server.moc"
