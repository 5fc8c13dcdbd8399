// The reference service as a program: options, data kept across restarts, an empty start without
// the demo world, and a request log that keeps secrets out.
#include "service_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <QtTest>
#include <algorithm>
#include <vector>

#ifdef __linux__
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace svctest;

class TestServiceLifecycle : public QObject {
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void dataSurvivesRestart();
    void noSeedStartsEmpty();
    void logHasOneLinePerRequestAndNoSecrets();
    void connectionsSendWithoutDelay();
    void aBurstOfConnectionsWaitsInTheQueue();
};

void TestServiceLifecycle::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputPart");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << "--access-ttl";
    QTest::newRow("port not a number")
        << QStringList{QStringLiteral("--port"), QStringLiteral("abc")} << 2 << "--port";
    QTest::newRow("port out of range")
        << QStringList{QStringLiteral("--port=70000")} << 2 << "--port";
    QTest::newRow("ttl of zero") << QStringList{QStringLiteral("--access-ttl"), QStringLiteral("0")}
                                 << 2 << "--access-ttl";
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--verbose")} << 2 << "unknown option";
    QTest::newRow("value missing")
        << QStringList{QStringLiteral("--data-dir")} << 2 << "needs a value";
}

void TestServiceLifecycle::options() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, outputPart);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(serviceBinary(), args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY(QString::fromUtf8(p.readAll()).contains(outputPart));
}

void TestServiceLifecycle::dataSurvivesRestart() {
    Service svc;
    QVERIFY2(svc.start(), qPrintable(svc.error()));
    const std::string lib = svc.libraryId("TORAVI01");
    auto andi = svc.login("andi", "TORAVI01");
    QVERIFY(andi);
    QCOMPARE(svc.post("/voucher/redeem/TORAVI-50", std::nullopt, andi->access).status, 200);

    QVERIFY2(svc.restart(), qPrintable(svc.error()));
    QCOMPARE(svc.libraryId("TORAVI01"), lib);
    // The session itself survives too: tokens are stored, not kept in memory.
    QCOMPARE(qs(svc.get("/auth/profile", andi->access).result()["token"].get<std::string>()),
             QStringLiteral("50.00"));
    QCOMPARE(svc.post("/voucher/redeem/TORAVI-50", std::nullopt, andi->access).status, 400);
}

void TestServiceLifecycle::noSeedStartsEmpty() {
    Service svc;
    QVERIFY2(svc.start({QStringLiteral("--no-seed")}), qPrintable(svc.error()));
    QCOMPARE(svc.get("/perpustakaan/TORAVI01").status, 404);
    const Reply banners = svc.get("/perpustakaan/default/banner");
    QCOMPARE(banners.status, 200);
    QCOMPARE(banners.result()["totalData"].get<int>(), 0);
}

void TestServiceLifecycle::logHasOneLinePerRequestAndNoSecrets() {
    Service svc;
    QVERIFY2(svc.start(), qPrintable(svc.error()));
    const auto s = svc.login("siswa", "TORAVI01");
    QVERIFY(s);
    QCOMPARE(svc.get("/auth/profile", s->access).status, 200);
    QCOMPARE(svc.post("/voucher/redeem/TORAVI-10", std::nullopt, s->access).status, 200);
    QCOMPARE(svc.post("/auth/refresh", json{{"refreshToken", s->refresh}}).status, 200);

    // Each line is written once its answer has gone out, so lines of quick requests may come in
    // any order; wait for all of them.
    const QStringList expected = {
        QStringLiteral("POST /auth/login 200"), QStringLiteral("GET /auth/profile 200"),
        QStringLiteral("POST /voucher/redeem/*** 200"), QStringLiteral("POST /auth/refresh 200")};
    auto allLogged = [&] {
        const QString log = svc.log();
        return std::all_of(expected.begin(), expected.end(),
                           [&](const QString &line) { return log.contains(line); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(allLogged(), 5000);
    const QString log = svc.log();
    for (const QString &line : expected)
        QVERIFY2(log.count(line) == 1, qPrintable(log));
    for (const std::string &secret :
         {s->access, s->refresh, digest(kPassword), std::string("TORAVI-10")})
        QVERIFY2(!log.contains(qs(secret)), secret.c_str());
}

#ifdef __linux__
namespace {

sockaddr_in loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(quint16(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// The inode of the service's socket that talks to our local port, from the kernel's table.
quint64 peerSocketInode(qint64 pid, int servicePort, int clientPort) {
    QFile table(QStringLiteral("/proc/%1/net/tcp").arg(pid));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray local =
        ":" + QByteArray::number(servicePort, 16).toUpper().rightJustified(4, '0');
    const QByteArray remote =
        ":" + QByteArray::number(clientPort, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 9 && f[1].endsWith(local) && f[2].endsWith(remote))
            return f[9].toULongLong();
    }
    return 0;
}

} // namespace
#endif

// Every answer goes out as headers then body. With Nagle's algorithm on the service's sockets,
// the body waits for the client's delayed acknowledgement of the headers, some 40 ms on each
// request of a kept-alive connection. The service's end of a connection must have it off.
void TestServiceLifecycle::connectionsSendWithoutDelay() {
#ifndef __linux__
    QSKIP("reads the service's socket through Linux process file descriptors");
#else
    Service svc;
    QVERIFY2(svc.start(), qPrintable(svc.error()));
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(client >= 0);
    sockaddr_in addr = loopback(svc.port());
    QVERIFY(::connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0);
    const char request[] = "GET /faq HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    QVERIFY(::write(client, request, sizeof request - 1) > 0);
    char buf[256];
    QVERIFY(::read(client, buf, sizeof buf) > 0); // accepted and answered
    sockaddr_in mine{};
    socklen_t len = sizeof mine;
    QVERIFY(::getsockname(client, reinterpret_cast<sockaddr *>(&mine), &len) == 0);

    const quint64 inode = peerSocketInode(svc.pid(), svc.port(), ntohs(mine.sin_port));
    QVERIFY(inode != 0);
    const QString socketLink = QStringLiteral("socket:[%1]").arg(inode);
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(svc.pid());
    int targetFd = -1;
    for (const QString &name : QDir(fdDir).entryList(QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fdDir + QLatin1Char('/') + name).endsWith(socketLink))
            targetFd = name.toInt();
    QVERIFY2(targetFd >= 0, "the service holds no descriptor for the connection");

    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(svc.pid()), 0));
    const int copy = pidfd < 0 ? -1 : int(::syscall(SYS_pidfd_getfd, pidfd, targetFd, 0));
    if (copy < 0) {
        ::close(client);
        if (pidfd >= 0)
            ::close(pidfd);
        QSKIP("this system does not let a parent borrow its child's descriptors");
    }
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    const bool read = ::getsockopt(copy, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size) == 0;
    ::close(copy);
    ::close(pidfd);
    ::close(client);
    QVERIFY(read);
    QVERIFY2(noDelay != 0, "Nagle's algorithm is on for the service's connections");
#endif
}

// While the service is too busy to accept (here: stopped), the kernel completes the handshake only
// for connections that fit the listening queue; the others are dropped and retried seconds later.
void TestServiceLifecycle::aBurstOfConnectionsWaitsInTheQueue() {
#ifndef __linux__
    QSKIP("stops the service with a POSIX signal");
#else
    Service svc;
    QVERIFY2(svc.start(), qPrintable(svc.error()));
    const pid_t pid = pid_t(svc.pid());
    QVERIFY(::kill(pid, SIGSTOP) == 0);
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{pid};

    constexpr int kClients = 64;
    struct Clients : std::vector<int> {
        ~Clients() { closeAll(); }
        void closeAll() {
            for (int fd : *this)
                ::close(fd);
            clear();
        }
    } clients;
    sockaddr_in addr = loopback(svc.port());
    for (int i = 0; i < kClients; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        QVERIFY(fd >= 0);
        clients.push_back(fd);
        const int rc = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        QVERIFY(rc == 0 || errno == EINPROGRESS);
    }
    const auto connected = [&clients] {
        std::vector<pollfd> fds;
        for (int fd : clients)
            fds.push_back({fd, POLLOUT, 0});
        ::poll(fds.data(), fds.size(), 0);
        int n = 0;
        for (const pollfd &p : fds) {
            int err = 1;
            socklen_t len = sizeof err;
            if ((p.revents & POLLOUT) &&
                ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
                ++n;
        }
        return n;
    };
    // A dropped handshake is retried after one and three seconds and dropped again while the
    // service stays stopped; the wait outlasts both retries.
    QTRY_COMPARE_WITH_TIMEOUT(connected(), kClients, 4500);

    ::kill(pid, SIGCONT);
    // Connections that never send a request would each hold one of the service's workers.
    clients.closeAll();
    QVERIFY(!svc.libraryId("TORAVI01").empty()); // and answers once it runs again
#endif
}

QTEST_GUILESS_MAIN(TestServiceLifecycle)
#include "tst_service_lifecycle.moc"
