#pragma once
// The logo studio's holder against the platform test double: a signed-in
// sample merchant, the platform's actions, generations and stores over
// real HTTP, a test clock for the polling, a share step that keeps what it
// is given, and a count of the generation readings as the client sends them.

#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/tools/ai/logo_studio/logo_studio_bloc.h"
#include "testing/fake_platform/image_generation_control.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

namespace ravureda::logo_test {

using namespace std::chrono_literals;

inline const QString kStartPath = QStringLiteral("/v1/actions/generateLogo");

// Keeps the file it is handed (its name and bytes) and answers as told.
class KeepingShare final : public FileShareService {
 public:
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    QFile copy(file.path);
    if (copy.open(QIODevice::ReadOnly)) bytes = copy.readAll();
    fileName = QFileInfo(file.path).fileName();
    mimeType = file.mimeType;
    ++shared;
    if (failure) throw std::runtime_error(failure->toStdString());
    std::optional<QString> answer = savedTo;
    co_return answer;
  }
  void openContainingFolder(const QString&) override {}

  int shared = 0;
  QString fileName;
  QString mimeType;
  QByteArray bytes;
  // None: the merchant closed the save dialog.
  std::optional<QString> savedTo = QStringLiteral("/home/merchant/brand.png");
  std::optional<QString> failure;
};

// Counts the readings of generations as the client sends them.
class ReadingCounter final : public quelva::HttpInterceptor {
 public:
  void onRequest(const quelva::HttpRequest& request, const QUrl& url) override {
    if (request.method == "GET" && url.path().startsWith(QLatin1String("/v1/image_generations/"))) ++sent;
  }
  int sent = 0;
};

class LogoStudioTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    clock_ = std::make_unique<timing::TestClock>();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    readings_ = std::make_shared<ReadingCounter>();
    client_->addInterceptor(readings_);
    actions_ = std::make_unique<quelva::Actions>(*client_);
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*client_);
    stores_ = std::make_unique<quelva::StoreRepository>(*client_);
    saver_ = std::make_unique<IntegrationSaver>(*stores_);
    bloc_ = std::make_unique<LogoStudioBloc>(services());
  }
  void TearDown() override {
    bloc_.reset();
    saver_.reset();
    stores_.reset();
    generations_.reset();
    actions_.reset();
    client_.reset();
    clock_.reset();
    FakePlatformTest::TearDown();
  }

  LogoStudioServices services() {
    LogoStudioServices services;
    services.actions = actions_.get();
    services.generations = generations_.get();
    services.images = &images_;
    services.storeSaver = saver_.get();
    services.reloadStores = [this] { ++reloads_; };
    services.share = &share_;
    return services;
  }

  const LogoStudioState& state() const { return bloc_->state(); }
  // The failure as the screen words it now; empty without one.
  QString shownError() const { return state().error ? logoStudioFailureText(*state().error) : QString(); }
  void add(LogoStudioEvent event) { bloc_->add(std::move(event)); }
  // Asks for a logo and waits until the platform has answered the start
  // and the first reading (sent at once) has come back.
  void start(QString name = QStringLiteral("Atlas"), QString description = QStringLiteral("shop")) {
    const int before = readings_->sent;
    // Every start ends with a message: started, refused or failed.
    const int serial = state().notice.serial;
    add(logo_studio_event::Submit{std::move(name), std::move(description)});
    ASSERT_TRUE(test_support::waitUntil([&] { return state().notice.serial > serial; }));
    if (state().generating) {
      ASSERT_TRUE(test_support::waitUntil([&] { return readings_->sent > before && !bloc_->isReading(); }));
    }
  }
  // The next tick of the poll timer, and its reading back.
  void nextTick() {
    const int before = readings_->sent;
    clock_->advance(2s);
    ASSERT_TRUE(test_support::waitUntil([&] { return readings_->sent > before && !bloc_->isReading(); }));
  }
  void finish(fake_platform::ImageGenerationOutcome outcome) {
    ASSERT_TRUE(state().generationId);
    finish(*state().generationId, std::move(outcome));
  }
  void finish(const QString& generationId, fake_platform::ImageGenerationOutcome outcome) {
    ASSERT_FALSE(fake_platform::setImageGenerationOutcome(server(), generationId, outcome).is_null());
  }
  [[nodiscard]] QString logoUrl(const char* name = "logo_atlas.png") const {
    return hostUrl() + QStringLiteral("/storage/ai/") + QLatin1String(name);
  }
  // The generation ends with a picture, read at the next tick.
  void finishWithPicture() {
    fake_platform::ImageGenerationOutcome done;
    done.status = QStringLiteral("completed");
    done.generatedImageUrl = logoUrl();
    finish(done);
    nextTick();
    ASSERT_EQ(state().resultUrl, logoUrl());
  }

  std::unique_ptr<timing::TestClock> clock_;
  std::unique_ptr<quelva::HttpClient> client_;
  quelva::HttpClient images_;
  std::shared_ptr<ReadingCounter> readings_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  std::unique_ptr<quelva::StoreRepository> stores_;
  std::unique_ptr<IntegrationSaver> saver_;
  KeepingShare share_;
  int reloads_ = 0;
  std::unique_ptr<LogoStudioBloc> bloc_;
};

}  // namespace ravureda::logo_test
