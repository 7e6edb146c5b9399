#include "host/startup_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace host {

namespace {
// VmRSS of /proc/self/status, in kB; -1 where the file is missing. The file
// reports a size of 0, so it is read to its end rather than by its size.
long residentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}
}  // namespace

void reportStartupProbe() {
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch()).count();
  std::printf("startup-probe monotonic-ns=%lld rss-kb=%ld\n", static_cast<long long>(now), residentKilobytes());
  std::fflush(stdout);
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

}  // namespace host
