#pragma once

// romcrc run as a process: arguments and standard input in; output, errors and the exit
// status out.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

inline constexpr int kTimeoutMs = 60'000;
inline constexpr int kAllRight = 0;
inline constexpr int kWrongCheckByte = 1;
inline constexpr int kUnreadable = 2;

struct Outcome {
  QByteArray out;
  QByteArray err;
  int status = -1;  // also when the program did not end normally in time
};

// ChildSetup runs in the child before it starts the program: it may replace its standard
// streams, or the way it takes signals.
using ChildSetup = std::function<void()>;

// A program that has not ended by TIMEOUT_MS is killed, and the outcome has no status.
inline Outcome Run(const QString& program, const QStringList& arguments,
                   const QByteArray& input = {}, const ChildSetup& setup = {},
                   int timeout_ms = kTimeoutMs) {
  QProcess process;
  if (setup) process.setChildProcessModifier(setup);
  process.start(program, arguments);
  if (!process.waitForStarted(kTimeoutMs)) return {};
  process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(timeout_ms) || process.exitStatus() != QProcess::NormalExit) {
    return {};
  }
  return {process.readAllStandardOutput(), process.readAllStandardError(), process.exitCode()};
}

inline Outcome RunRomcrc(const QStringList& arguments, const QByteArray& input = {},
                         const ChildSetup& setup = {}, int timeout_ms = kTimeoutMs) {
  return Run(QStringLiteral(ROMCRC_PATH), arguments, input, setup, timeout_ms);
}
