#include "host/startup_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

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

long long processCpuMilliseconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
  const auto ms = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}
}  // namespace

void reportStartupProbe(QWidget* window, const QString& pngPath) {
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch()).count();
  const long long cpu = processCpuMilliseconds();
  const long rss = residentKilobytes();
  std::printf("startup-probe monotonic-ns=%lld rss-kb=%ld cpu-ms=%lld\n", static_cast<long long>(now), rss, cpu);
  std::fflush(stdout);
  if (window && !pngPath.isEmpty()) {
    // The screen's copy of the window is the frame as painted; a window
    // system without one gets the window drawn again, after the figures.
    QPixmap frame = window->screen() ? window->screen()->grabWindow(window->winId()) : QPixmap();
    if (frame.isNull()) frame = window->grab();
    if (!frame.save(pngPath, "PNG")) std::fprintf(stderr, "startup-probe: could not save %s\n", qPrintable(pngPath));
  }
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

}  // namespace host
