/*
 * Builds a chain for each test: an HTTP client on the fake platform's base URL, a repository over
 * it and a controller fixed to store sto_atlas01. Nothing is loaded here, so a test can still set
 * limits or route overrides first.
 */
#pragma once
// A landing pages list controller of the sample store over the fake platform.

#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/core/resource/product_landing_page_resource_controller.h"
#include "tests/support/fake_platform_fixture.h"

#include <memory>

namespace ravureda {

class LandingPageControllerTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    repository_ = std::make_unique<quelva::ProductLandingPageRepository>(*http_);
    quelva::Json params = quelva::Json::object();
    params.set(QStringLiteral("store_id"), QStringLiteral("sto_atlas01"));
    controller_ = std::make_unique<ProductLandingPageResourceController>(*repository_, params);
  }

  [[nodiscard]] bool settled() const {
    return !controller_->isBusy() && controller_->state().status != ResourceStatus::loading;
  }

  // Members are destroyed in reverse order, so the controller goes before the repository and
  // client beneath it.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::ProductLandingPageRepository> repository_;
  std::unique_ptr<ProductLandingPageResourceController> controller_;
};

}  // namespace ravureda
