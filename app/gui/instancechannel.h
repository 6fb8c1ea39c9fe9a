#pragma once
// Files handed from a second start to the copy that runs.
//
// Only one copy runs per user (ISAPPRUNNING). When the file manager starts
// the program with a file while a copy runs, the new start gives the file to
// that copy over a local socket of the user's own (instanceChannelPath) and
// ends; the running copy opens it. The message is the file's absolute path in
// UTF-8 followed by one NUL byte; the running copy answers "1" once it has
// taken the file.

#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace brodex {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(const QString& name, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Starts listening; false when the channel cannot be made (a second
    // start then shows the refusal as before). Call only while holding the
    // single-instance lock: a socket left by a copy that crashed is removed.
    bool listen();

signals:
    // An absolute path sent by a second start.
    void fileHanded(const QString& path);

private:
    void accept();
    void readFrom(QLocalSocket* socket);

    QString m_path;
    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_pending;
};

// Sends `path` (made absolute against the current folder) to the running copy
// of `name`. True when that copy took it within `timeoutMs`; false when none
// listens, the channel is not the user's own, or no answer came.
bool handToRunningInstance(const QString& name, const QString& path, int timeoutMs = 5000);

}  // namespace brodex
