#pragma once
// The thin bar at the bottom of the window, below every screen: the realtime
// connection and its traffic, the environment with the answered requests,
// the latest failed request, the application's version and the issue
// report. It exists once per window and lives as long as the application.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace quelva {
class Realtime;
}

namespace ravureda {

class RealtimeStatusItem;
class RequestStatusView;
class StatusMonitor;

struct PackageInfo {
  // Either may be empty when the platform does not tell it.
  QString version;
  QString buildNumber;
};

// The running program's version (the application's, else the build's) and
// the build number of its install folder.
[[nodiscard]] std::optional<PackageInfo> runningPackageInfo();
// "v1.2.0+118"; a missing part reads "--". The item shows it followed by a
// left-to-right mark, so that a right-to-left bar keeps "+--" at its end.
[[nodiscard]] QString versionLabel(const std::optional<PackageInfo>& info);

class AppStatusBar final : public QWidget {
  Q_OBJECT

 public:
  using PackageInfoReader = std::function<std::optional<PackageInfo>()>;

  // Without `realtime` (the client's start did not get as far) the realtime
  // item is left out. The package information is read on the next turn of
  // the event loop, the version item showing "Loading..." until then.
  // `monitor` and `realtime` must outlive the bar.
  AppStatusBar(StatusMonitor& monitor, quelva::Realtime* realtime, PackageInfoReader readPackageInfo = runningPackageInfo,
               QWidget* parent = nullptr);

  [[nodiscard]] RealtimeStatusItem* realtimeItem() const { return realtime_; }
  [[nodiscard]] RequestStatusView* requestItems() const { return requests_; }
  [[nodiscard]] QToolButton* versionItem() const { return version_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void renderVersion();

  RealtimeStatusItem* realtime_ = nullptr;
  RequestStatusView* requests_ = nullptr;
  QToolButton* version_ = nullptr;
  bool loading_ = true;
  std::optional<PackageInfo> package_;
};

}  // namespace ravureda
