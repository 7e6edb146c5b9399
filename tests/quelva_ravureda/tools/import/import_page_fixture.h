#pragma once
// What the importer page tests share: a merchant signed in against the test
// double, page services that note where a page went, a page filling its
// window, and the pictures of the steps (kept with QUELVA_SCREENSHOT_DIR set).
#include "quelva/core/quelva.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/tools/import/views/import_view_kit.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ravureda::import_page_test {

// The page as it stands once a step change has faded in.
inline QImage importPagePicture(QWidget& window) {
  qDeleteAll(window.findChildren<QWidget*>(QStringLiteral("importStepFade")));
  // Layouts that a change asked for, and those they ask for in turn.
  for (int pass = 0; pass < 4; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  return window.grab().toImage();
}

inline QString importShotName(const char* page, const QSize& size, AppLocale locale) {
  return QStringLiteral("import_%1_%2_%3").arg(QLatin1String(page)).arg(size.width()).arg(locale == AppLocale::ar ? "ar" : "en");
}

// Keeps the picture of `window` as the step `page` at `size` in `locale`.
inline void keepImportShot(QWidget& window, const char* page, const QSize& size, AppLocale locale) {
  test_support::keepScreenshot(importPagePicture(window), importShotName(page, size, locale));
}

class ImportPageTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
  // No message bar of these pages outlives its window.
  void TearDown() override {
    SnackBarQueue::instance().clear();
    FreshQuelvaTest::TearDown();
  }
  ProductImportPageServices services() {
    ProductImportPageServices s;
    s.storeId = QStringLiteral("sto_atlas01");
    s.go = [this](const QString& to) { visited.append(to); };
    return s;
  }
  // Presses the dialog's button of that name once it shows.
  static void answerDialog(QWidget& window, const char* button) {
    QPushButton* found = nullptr;
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return (found = window.findChild<QPushButton*>(QString::fromLatin1(button))); }));
    common_views_test::pressOnScreen(found);
  }
  // `page` filling the window, settled.
  static void placePage(common_views_test::CommonViewsWindow& screen, QWidget* page) {
    auto* layout = new QVBoxLayout(&screen.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    QCoreApplication::processEvents();
  }

  // Where the page went, in order.
  QStringList visited;
};

}  // namespace ravureda::import_page_test
