#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The real owserver of Debian's package, started on a free loopback port with the given
// adapters (--fake=28,10,01 ...) and stopped by its PID when this goes.
class OwserverProcess {
 public:
  OwserverProcess() = default;
  OwserverProcess(const OwserverProcess&) = delete;
  OwserverProcess& operator=(const OwserverProcess&) = delete;
  ~OwserverProcess();

  // Starts it and waits until it accepts connections; false, with error() saying why, when
  // it will not.
  bool Start(const QStringList& arguments);
  // Stops it with SIGTERM and waits for it to exit.
  void Stop();

  quint16 port() const { return port_; }
  // HOST:PORT, as owserver's clients take it.
  QString address() const;
  QString error() const { return error_; }

 private:
  QProcess process_;
  quint16 port_ = 0;
  QString error_;
};

// The output of one of ow-shell's programs (owdir, owread) asking the same server; what
// it printed, or an empty string when it failed.
QString RunOwShell(const QString& program, const QString& server, const QString& path);
