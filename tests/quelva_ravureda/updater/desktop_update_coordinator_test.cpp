/*
 * Drives the update coordinator with a scripted facility and a clock moved by hand, so long
 * downloads and the time limit cost no real waiting. The facility reports a needed update; its
 * download then ends by a late notification, never ends, or throws. Each outcome must finish the
 * coordinator's task and show in lastError(), which stays empty on success.
 */
#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"

#include "quelva_ravureda/src/updater/self_update_facility.h"
#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"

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
    // Thrown inside a coroutine, so the exception is kept in the task and reaches whoever awaits
    // it.
    if (behaviour_ == Download::throws) throw std::runtime_error("bin/app: the update service answered 500");
    // The task itself returns at once, both here and when hanging. Its end therefore says nothing
    // about the download; the coordinator has to wait for setDownloadFinished().
    if (behaviour_ == Download::finishesLater)
      finish_ = timing::clock().singleShot(5s, this, [this] { setDownloadFinished(true); });
    co_return;
  }
  void applyAndRestart() override { throw std::runtime_error("cannot put the new file in place"); }

 private:
  Download behaviour_;
  timing::Timer finish_;
};

TEST(DesktopUpdateCoordinatorTest, ADownloadEndsByItsNotificationItsFailureOrTheTimeLimit) {
  using Download = ScriptedFacility::Download;
  struct Row {
    Download behaviour;
    // How long the download runs on the clock.
    std::chrono::milliseconds runs;
    std::optional<QString> error;
  };
  const Row rows[] = {
      {Download::finishesLater, 5s, std::nullopt},
      {Download::hangs, DesktopUpdateCoordinator::kDownloadLimit, QStringLiteral("Desktop update download timed out")},
      {Download::throws, 0ms, QStringLiteral("bin/app: the update service answered 500")},
  };
  for (const Row& row : rows) {
    // Created before the coordinator and so destroyed after it; a new clock for each row keeps the
    // times of the rows apart.
    timing::TestClock clock;
    DesktopUpdateCoordinator coordinator(std::make_unique<ScriptedFacility>(row.behaviour));
    test_support::runTask(coordinator.checkForRemoteUpdate());
    EXPECT_TRUE(coordinator.hasRemoteUpdate());
    // Not run to its end here: the task stays pending while the clock is moved below.
    auto download = coordinator.startDownload();
    if (row.runs > 0ms) {
      // Checks both sides of the moment: for the five-second row the task is still pending at 4999
      // ms and ends at 5000. The throwing row has no time to run and skips this.
      clock.advance(row.runs - 1ms);
      EXPECT_FALSE(download.isReady()) << row.runs.count();
      clock.advance(1ms);
    }
    EXPECT_TRUE(test_support::waitUntil([&] { return download.isReady(); })) << row.runs.count();
    EXPECT_EQ(coordinator.lastError(), row.error);
  }
}

TEST(DesktopUpdateCoordinatorTest, AFailedRestartBecomesTheLastError) {
  DesktopUpdateCoordinator coordinator(std::make_unique<ScriptedFacility>(ScriptedFacility::Download::hangs));
  // No check or download came before; the facility's exception must still end up in lastError()
  // and not leave restartApp().
  coordinator.restartApp();
  EXPECT_EQ(coordinator.lastError(), QStringLiteral("cannot put the new file in place"));
}

}  // namespace
}  // namespace ravureda
