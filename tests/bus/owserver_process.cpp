#include "owserver_process.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr int kStartTimeoutMs = 10'000;
constexpr int kStopTimeoutMs = 10'000;
constexpr int kShellTimeoutMs = 10'000;
constexpr int kRetryMs = 20;
constexpr int kStartAttempts = 3;
const QString kLoopback = QStringLiteral("127.0.0.1");

// A port nobody listens on just now: the kernel's choice for a socket bound to port 0.
quint16 FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  quint16 port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) ::close(fd);
  return port;
}

bool Accepts(quint16 port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const bool connected =
      fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return connected;
}

}  // namespace

OwserverProcess::~OwserverProcess() {
  Stop();
}

bool OwserverProcess::Start(const QStringList& arguments) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("owserver"));
  if (program.isEmpty()) {
    error_ = QStringLiteral("no owserver on the PATH; scripts/setup.sh test installs it");
    return false;
  }
  // Another program may take the free port first: then owserver exits, and a new port is
  // tried.
  for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
    port_ = FreeLoopbackPort();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, QStringList{"--foreground", "-p",
                                        QStringLiteral("%1:%2").arg(kLoopback).arg(port_)} +
                                arguments);
    if (!process_.waitForStarted(kStartTimeoutMs)) {
      error_ = QStringLiteral("owserver does not start: ") + process_.errorString();
      return false;
    }
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (process_.state() == QProcess::Running && !deadline.hasExpired()) {
      if (Accepts(port_)) return true;
      QThread::msleep(kRetryMs);
      process_.waitForFinished(0);
    }
    Stop();
  }
  error_ = QStringLiteral("owserver %1 never accepted a connection").arg(arguments.join(' '));
  return false;
}

void OwserverProcess::Stop() {
  if (process_.state() == QProcess::NotRunning) return;
  ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
  if (!process_.waitForFinished(kStopTimeoutMs)) {
    process_.kill();
    process_.waitForFinished(kStopTimeoutMs);
  }
}

QString OwserverProcess::address() const {
  return QStringLiteral("%1:%2").arg(kLoopback).arg(port_);
}

QString RunOwShell(const QString& program, const QString& server, const QString& path) {
  QProcess process;
  process.start(program, {"-s", server, path});
  if (!process.waitForFinished(kShellTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}
