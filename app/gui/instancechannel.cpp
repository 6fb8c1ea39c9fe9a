#include "app/gui/instancechannel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include "app/isapprunning.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brodex {

namespace {

// A path longer than any file system allows is not a path.
constexpr qsizetype kMaxMessage = 64 * 1024;

#ifndef Q_OS_WIN
// The socket is trusted only when it is a socket of the user's own: a file of
// another account under that name would receive the user's file names.
bool ownSocket(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}
#endif

}  // namespace

InstanceServer::InstanceServer(const QString& name, QObject* parent)
    : QObject(parent), m_path(instanceChannelPath(name)) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen() {
    if (m_server) return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
#ifndef Q_OS_WIN
    // Whoever holds the lock owns the name: what lies there was left by a copy
    // that ended without cleaning up. Never remove another account's file.
    struct stat st {};
    const QByteArray native = QFile::encodeName(m_path);
    if (::lstat(native.constData(), &st) == 0) {
        if (st.st_uid != ::geteuid() || !S_ISSOCK(st.st_mode)) return false;
        ::unlink(native.constData());
    }
#endif
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
    return m_server->listen(m_path);
}

void InstanceServer::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
        readFrom(socket);
    }
}

void InstanceServer::readFrom(QLocalSocket* socket) {
    auto it = m_pending.find(socket);
    if (it == m_pending.end()) return;
    it->append(socket->readAll());
    const qsizetype end = it->indexOf('\0');
    if (end < 0) {
        if (it->size() > kMaxMessage) socket->abort();
        return;
    }
    const QString path = QString::fromUtf8(it->left(end));
    m_pending.erase(it);
    if (QFileInfo(path).isAbsolute()) {
        socket->write("1");
        socket->flush();
        emit fileHanded(path);
    }
    socket->disconnectFromServer();
}

bool handToRunningInstance(const QString& name, const QString& path, int timeoutMs) {
    const QString channel = instanceChannelPath(name);
#ifndef Q_OS_WIN
    if (!ownSocket(channel)) return false;
#endif
    QElapsedTimer clock;
    clock.start();
    auto left = [&] { return qMax(1, int(timeoutMs - clock.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(channel);
    if (!socket.waitForConnected(left())) return false;
    socket.write(QFileInfo(path).absoluteFilePath().toUtf8() + '\0');
    if (!socket.waitForBytesWritten(left())) return false;
    QByteArray answer;
    while (answer.isEmpty() && socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(left()))
        answer += socket.readAll();
    answer += socket.readAll();
    return answer.startsWith('1');
}

}  // namespace brodex
