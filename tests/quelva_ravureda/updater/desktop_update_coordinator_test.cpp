#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"

#include "quelva_ravureda/src/updater/self_update_facility.h"
#include "tests/support/async_helpers.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// A facility whose download behaves as told: finishes later through a change
// notification, never finishes, or throws.
class ScriptedFacility final : public SelfUpdateFacility {
 public:
  enum class Download { finishesLater, hangs, throws };
  explicit ScriptedFacility(Download behaviour) : behaviour_(behaviour) {}

  QCoro::Task<void> checkManifest() override {
    setUpdateNeeded(true);
    co_return;
  }
  QCoro::Task<void> download() override {
    if (behaviour_ == Download::throws) throw std::runtime_error("bin/app: the update service answered 500");
    if (behaviour_ == Download::finishesLater) QTimer::singleShot(5, this, [this] { setDownloadFinished(true); });
    co_return;
  }
  void applyAndRestart() override { throw std::runtime_error("cannot put the new file in place"); }

 private:
  Download behaviour_;
};

std::optional<QString> downloadError(ScriptedFacility::Download behaviour) {
  DesktopUpdateCoordinator coordinator(std::make_unique<ScriptedFacility>(behaviour));
  coordinator.setDownloadLimit(50ms);
  test_support::runTask(coordinator.checkForRemoteUpdate());
  EXPECT_TRUE(coordinator.hasRemoteUpdate());
  test_support::runTask(coordinator.startDownload(), 2s);
  return coordinator.lastError();
}

TEST(DesktopUpdateCoordinatorTest, ADownloadEndsByItsNotificationItsFailureOrTheTimeLimit) {
  EXPECT_EQ(downloadError(ScriptedFacility::Download::finishesLater), std::nullopt);
  EXPECT_EQ(downloadError(ScriptedFacility::Download::hangs), QStringLiteral("Desktop update download timed out"));
  EXPECT_EQ(downloadError(ScriptedFacility::Download::throws), QStringLiteral("bin/app: the update service answered 500"));
}

TEST(DesktopUpdateCoordinatorTest, AFailedRestartBecomesTheLastError) {
  DesktopUpdateCoordinator coordinator(std::make_unique<ScriptedFacility>(ScriptedFacility::Download::hangs));
  coordinator.restartApp();
  EXPECT_EQ(coordinator.lastError(), QStringLiteral("cannot put the new file in place"));
}

}  // namespace
}  // namespace ravureda
