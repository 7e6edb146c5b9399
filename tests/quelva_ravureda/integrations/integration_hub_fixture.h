#pragma once
// The integrations page of the open store in a window, for the hub cards'
// tests: the widgets of the panels and dialogs over it, the confirmation,
// and the last store update the double received.

#include "quelva/actions/actions.h"
#include "quelva/core/quelva.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/integrations_page.h"
#include "quelva_ravureda/src/integrations/widgets/payment_integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace ravureda::integrations_testing {

using test_support::waitUntil;

// The integrations page of the open store in a window, and the widgets of
// the panels and dialogs over it.
class IntegrationHubTest : public SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    // A snack bar an earlier test left in the queue would hold back this
    // test's own.
    SnackBarQueue::instance().clear();
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    window.resize(1400, 900);
    new QVBoxLayout(&window);
    window.layout()->setContentsMargins(0, 0, 0, 0);
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window) top->close();
    delete page;
    SnackBarQueue::instance().clear();
    resetApplicationLocale();
    resetApplicationLook();
    SignedInStoreTest::TearDown();
  }
  void showPage() {
    IntegrationsPageServices services;
    services.stores = holder.get();
    services.payment = platformPaymentCardServices(quelva::qv());
    services.pixels = platformPixelCardServices(quelva::qv().actions());
    page = new IntegrationsPage(services, &window);
    window.layout()->addWidget(page);
    window.show();
    test_support::drainEvents();
  }
  template <typename T = QPushButton>
  T* shown(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (T* found : top->findChildren<T*>(name))
        if (found->isVisible()) return found;
    return nullptr;
  }
  template <typename T = QPushButton>
  T* waitFor(const QString& name) {
    T* found = nullptr;
    waitUntil([&] { return (found = shown<T>(name)) != nullptr; });
    return found;
  }
  void confirm() {
    QPushButton* button = waitFor(QStringLiteral("confirmDialogConfirm"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  fake_platform::Json lastPutBody() {
    const auto puts = server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
    if (puts.isEmpty()) return {};
    return fake_platform::Json::parse(puts.last().body.toStdString());
  }
  // The form of a settings panel, opened from a card's button.
  template <typename Form>
  Form* openForm(const QString& button, const QString& formName) {
    QPushButton* open = waitFor(button);
    if (!open) return nullptr;
    common_views_test::pressOnScreen(open);
    return waitFor<Form>(formName);
  }
  void submit() {
    auto* panel = shown<FormPanel>(QStringLiteral("formPanel"));
    ASSERT_TRUE(panel);
    panel->shell().submit();
  }

  ThemeController themes{UiScale::instance()};
  QWidget window;
  IntegrationsPage* page = nullptr;
};

}  // namespace ravureda::integrations_testing
