// Server addresses as libpq writes them, taken apart for Qt's driver and
// shown to a person without the password.
#include "store/serveraddress.h"

#include <QtTest>

using namespace dialvault;

class TestServerAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressesAreTakenApart_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("hosts");
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("shown");

        QTest::newRow("everything")
            << "postgresql://maryam:s%40cret@db.office:5433/phone%20book?sslmode=require"
            << "db.office"
            << "5433"
            << "phone book"
            << "maryam"
            << "s@cret"
            << "maryam@db.office:5433/phone book";
        QTest::newRow("nothing: libpq's defaults") << "postgresql://"
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "localhost";
        QTest::newRow("ipv6 and a second host") << "postgres://[::1]:5432,backup.office/book"
                                                << "::1,backup.office"
                                                << "5432,"
                                                << "book"
                                                << ""
                                                << ""
                                                << "::1,backup.office:5432,/book";
        QTest::newRow("socket folder as a parameter")
            << "postgresql:///book?host=%2Fvar%2Frun%2Fpostgresql&user=ali&password=x"
            << "/var/run/postgresql"
            << ""
            << "book"
            << "ali"
            << "x"
            << "ali@/var/run/postgresql/book";
        QTest::newRow("service file") << "postgresql://?service=office"
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "localhost (service office)";
    }
    void addressesAreTakenApart()
    {
        QFETCH(QString, url);
        const Result<ServerAddress> address = ServerAddress::parse(url);
        QVERIFY2(address.ok(), qPrintable(address.error.description));
        QTEST(address.value.hosts, "hosts");
        QTEST(address.value.ports, "ports");
        QTEST(address.value.database, "database");
        QTEST(address.value.user, "user");
        QTEST(address.value.password, "password");
        QTEST(address.value.shown(), "shown");
        QVERIFY(address.value.password.isEmpty()
                || !address.value.shown().contains(address.value.password));
    }

    // Refused without repeating the address, which may hold a password.
    void foreignAddressesAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("another scheme") << "mysql://u:hunter2@h/db";
        QTest::newRow("key and value form") << "host=h password=hunter2";
        QTest::newRow("a ';' Qt's driver would split")
            << "postgresql://h/db?application_name=a;hunter2";
        QTest::newRow("a parameter without value") << "postgresql://u:hunter2@h/db?sslmode";
    }
    void foreignAddressesAreRefused()
    {
        QFETCH(QString, url);
        const Result<ServerAddress> address = ServerAddress::parse(url);
        QVERIFY(!address.ok());
        QVERIFY(!address.error.description.contains(QStringLiteral("hunter2")));
    }
};

QTEST_GUILESS_MAIN(TestServerAddress)
#include "tst_serveraddress.moc"
