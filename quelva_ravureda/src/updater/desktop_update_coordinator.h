#pragma once
// Wraps one self-update facility for the update check and the update dialog:
// its operations never throw (a failure becomes lastError), and every change
// of the facility reaches this object's listeners through changed().

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace ravureda {

class SelfUpdateFacility;

class DesktopUpdateCoordinator final : public QObject {
  Q_OBJECT

 public:
  // The last error after a check that found no newer build.
  static constexpr const char* kNoRemoteUpdate = "no_remote_update";
  static constexpr std::chrono::seconds kDownloadLimit{1800};

  // Owns `facility`.
  explicit DesktopUpdateCoordinator(std::unique_ptr<SelfUpdateFacility> facility, QObject* parent = nullptr);
  ~DesktopUpdateCoordinator() override;

  [[nodiscard]] bool hasRemoteUpdate() const;
  // The facility's fraction; not clamped here.
  [[nodiscard]] double downloadProgress() const;
  // The last failure's developer text, for log lines; lastFailure is the
  // failure itself, from which a screen takes the text it shows.
  [[nodiscard]] const std::optional<QString>& lastError() const { return lastError_; }
  [[nodiscard]] std::exception_ptr lastFailure() const { return lastFailure_; }
  [[nodiscard]] SelfUpdateFacility& facility() const { return *facility_; }

  QCoro::Task<void> checkForRemoteUpdate();
  // Does nothing when no update is needed. Waits for the facility to report
  // the download finished, at most kDownloadLimit.
  QCoro::Task<void> startDownload();
  // Puts the downloaded files in place and restarts; a failure becomes
  // lastError. It asks nothing: whoever calls it has asked first whether
  // the program may quit (the update dialog, through quitWhenAllowed).
  void restartApp();

 signals:
  void changed();
  // The pending download settled: finished, failed or timed out.
  void downloadSettled();

 private:
  struct Pending;
  QCoro::Task<void> runDownload(std::shared_ptr<Pending> pending);
  void forward();
  void settle(std::exception_ptr failure);
  void setError(std::exception_ptr failure, const char* where);

  std::unique_ptr<SelfUpdateFacility> facility_;
  std::optional<QString> lastError_;
  std::exception_ptr lastFailure_;
  // The pending completion of a download; none when no download waits.
  struct Pending {
    bool settled = false;
    std::exception_ptr failure;
  };
  std::shared_ptr<Pending> pending_;
};

}  // namespace ravureda
