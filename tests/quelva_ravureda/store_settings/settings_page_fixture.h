#pragma once
// A settings page over the signed-in sample store in an English window of
// 1000 x 800: its services (links recorded, backs counted), the store PUTs
// it sent and its widgets by name.

#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/store_settings/settings_url_recorder.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QSize>
#include <QWidget>

#include <memory>

namespace ravureda::settings_testing {

class SettingsPageTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1000, 800));
  }
  void TearDown() override {
    page.reset();
    window.reset();
    SignedInStoreTest::TearDown();
  }
  [[nodiscard]] SettingsPageServices pageServices() {
    return {holder.get(), &IntegrationSaver::of(*holder), &urls, [this] { ++backs; }};
  }
  // Builds the page of the sample store over the whole window and shows it.
  template <typename Page>
  Page* showPage(SettingsPageServices services) {
    auto* built = new Page(std::move(services), integrations_testing::kAtlas, &window->window);
    built->resize(window->window.size());
    built->show();
    page.reset(built);
    return built;
  }
  [[nodiscard]] QList<fake_platform::Request> puts() {
    return server().requests("PUT", QStringLiteral("/v1/stores/") + integrations_testing::kAtlas);
  }
  template <typename T>
  T* find(const QString& name) {
    return window->window.findChild<T*>(name);
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<QWidget> page;
  RecordingUrls urls;
  int backs = 0;
};

}  // namespace ravureda::settings_testing
