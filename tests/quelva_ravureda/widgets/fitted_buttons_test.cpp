// The buttons that lay out their own content show it whole in Arabic and
// French, in a narrow and a wide window, enabled and disabled or busy: each
// label of theirs at its full text, nothing past their edge. Pictures of each
// are kept where a test's pictures go.
#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/src/store_settings/custom_domain_bloc.h"
#include "quelva_ravureda/src/store_settings/sections/domain_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/regional_page_parts.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_widgets.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/demo_build_stickers.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/store_settings/settings_url_recorder.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"
#include "tests/support/whole_button_content.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ravureda {
namespace {

class NoClipboard final : public ClipboardService {
 public:
  void setText(const QString&) override {}
  [[nodiscard]] QString text() const override { return {}; }
};

class FittedButtonsTest : public integrations_testing::SignedInStoreTest {
 protected:
  void TearDown() override {
    screen_.reset();
    setStickerPhotoServiceUrl(stickersBefore_);
    SignedInStoreTest::TearDown();
  }

  // The window in `locale` at `width`, with one column that fills it.
  QWidget& openWindow(AppLocale locale, int width) {
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, QSize(width, 900));
    screen_->window.setLayoutDirection(locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    new QVBoxLayout(&screen_->window);
    return screen_->window;
  }

  // Every button of `names` (an object name's start) in the window, checked
  // as shown, then in the state `change` gives them, then pictured.
  void expectWhole(const QString& names, const QString& picture,
                   const std::function<void(QAbstractButton*)>& change = {}) {
    test_support::drainEvents();
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : screen_->window.findChildren<QAbstractButton*>())
      if (button->objectName().startsWith(names) && button->isVisibleTo(&screen_->window)) buttons.append(button);
    ASSERT_FALSE(buttons.isEmpty()) << names.toStdString();
    for (QAbstractButton* button : buttons) EXPECT_EQ(test_support::hiddenButtonContent(*button), QStringList());
    test_support::keepScreenshot(screen_->window.grab().toImage(), picture + QStringLiteral("-shown"));
    if (change) {
      for (QAbstractButton* button : buttons) change(button);
      test_support::drainEvents();
      for (QAbstractButton* button : buttons) EXPECT_EQ(test_support::hiddenButtonContent(*button), QStringList());
    }
    test_support::keepScreenshot(screen_->window.grab().toImage(), picture + QStringLiteral("-changed"));
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  QUrl stickersBefore_ = stickerPhotoServiceUrl();
  settings_testing::RecordingUrls urls_;
};

struct Place {
  AppLocale locale;
  int width;
  const char* name;
};
const Place kPlaces[] = {{AppLocale::ar, 420, "ar-420"},
                         {AppLocale::ar, 1400, "ar-1400"},
                         {AppLocale::fr, 420, "fr-420"},
                         {AppLocale::fr, 1400, "fr-1400"}};

TEST_F(FittedButtonsTest, TheDomainStepsShowTheirTitlesWhole) {
  NoClipboard clipboard;
  DomainSettingsServices domain;
  domain.clipboard = &clipboard;
  domain.holders = [this](const QString& storeId) {
    return std::make_unique<CustomDomainBloc>(quelva::qv().stores(), *holder, storeId);
  };
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    QWidget& window = openWindow(place.locale, place.width);
    auto* panel = new DomainSetupPanel(SettingsPageServices{holder.get(), &IntegrationSaver::of(*holder), &urls_, {}},
                                       domain, integrations_testing::kAtlas, std::nullopt, [] {}, &window);
    window.layout()->addWidget(panel);
    panel->show();
    expectWhole(QStringLiteral("domainStep_"), QStringLiteral("fitted151-domain-steps-%1").arg(place.name),
                [](QAbstractButton* step) { step->setEnabled(false); });
  }
}

// The sticker library in `window` as the sticker page shows it: in a sheet
// on the page's dark surface, the store's logo and icon among its quick
// entries.
QScrollArea* openStickerLibrary(QWidget& window, const QString& host) {
  StickerLibrarySources sources;
  sources.storeLogoUrl = host + QStringLiteral("/id/30/200/200");
  sources.storeIconUrl = host + QStringLiteral("/id/31/200/200");
  auto* sheet = new QScrollArea;
  sheet->setWidgetResizable(true);
  sheet->setFrameShape(QFrame::NoFrame);
  sheet->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget{background:%1;}")
                           .arg(darkSurfacePalette().surface.name()));
  window.layout()->addWidget(sheet);
  sheet->setWidget(new DemoBuildStickers([](EditorLayer) {}, sheet, std::move(sources)));
  return sheet;
}

TEST_F(FittedButtonsTest, TheStickerChipsShowTheirPictureAndLabelWhole) {
  setStickerPhotoServiceUrl(QUrl(hostUrl()));
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    QWidget& window = openWindow(place.locale, place.width);
    openStickerLibrary(window, hostUrl());
    expectWhole(QStringLiteral("stickerQuick_"), QStringLiteral("fitted151-sticker-chips-%1").arg(place.name),
                [](QAbstractButton* chip) { chip->setEnabled(false); });
  }
}

// The rows of chips that scroll sideways (the quick entries, the category
// bar's tabs) show every chip at its full label and height, and a row wider
// than the window shows its scroll bar, under the chips, not over them; the
// bar of tabs stands whole at the foot of the sheet.
TEST_F(FittedButtonsTest, TheStickerRowsShowTheirChipsWholeAndTellThatTheyScroll) {
  setStickerPhotoServiceUrl(QUrl(hostUrl()));
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    QWidget& window = openWindow(place.locale, place.width);
    QScrollArea* sheet = openStickerLibrary(window, hostUrl());
    test_support::drainEvents();
    auto* bar = sheet->findChild<QWidget*>(QStringLiteral("stickerCategoryBar"));
    ASSERT_NE(bar, nullptr);
    // The bar stands on the sheet, over its viewport.
    EXPECT_TRUE(sheet->viewport()->geometry().contains(bar->geometry())) << bar->y() << "+" << bar->height();
    EXPECT_GE(bar->height(), bar->sizeHint().height());
    int rows = 0;
    for (QScrollArea* row : sheet->widget()->findChildren<QScrollArea*>() + bar->findChildren<QScrollArea*>()) {
      if (!row->isVisibleTo(&window) || !row->widget()) continue;
      ++rows;
      const bool wider = row->widget()->minimumSizeHint().width() > row->viewport()->width();
      EXPECT_EQ(row->horizontalScrollBar()->isVisible(), wider) << row->widget()->objectName().toStdString();
      for (QAbstractButton* chip : row->widget()->findChildren<QAbstractButton*>()) {
        if (!chip->isVisibleTo(&window)) continue;
        const QString name = chip->text().isEmpty() ? chip->objectName() : chip->text();
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << name.toStdString();
        const QRect shown(chip->mapTo(row->viewport(), QPoint(0, 0)), chip->size());
        EXPECT_GE(shown.top(), 0) << name.toStdString();
        EXPECT_LE(shown.bottom(), row->viewport()->rect().bottom()) << name.toStdString() << " " << chip->height() << " tall in a row " << row->viewport()->height() << " tall";
      }
    }
    EXPECT_EQ(rows, 2);
    test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("fitted151-sticker-rows-%1").arg(place.name));
  }
}

TEST_F(FittedButtonsTest, TheAiAndSaveButtonsShowTheirLabelWholeWhileBusy) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    QWidget& window = openWindow(place.locale, place.width);
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    for (const QString& label : {texts.merchantStoreProductsCreateView().aiAssistant().generate(),
                                 texts.merchantStoreProductsCreateView().aiAssistant().enhanceAi()}) {
      auto* ai = new ProductAiFilledButton;
      ai->setObjectName(QStringLiteral("fittedAi"));
      ai->setLabel(label);
      line->addWidget(ai);
    }
    line->addStretch(1);
    window.layout()->addWidget(row);
    for (const bool saving : {false, true}) {
      auto* save = new RegionalSaveButton(true, saving);
      save->setObjectName(QStringLiteral("fittedSave"));
      window.layout()->addWidget(save);
    }
    qobject_cast<QVBoxLayout*>(window.layout())->addStretch(1);
    expectWhole(QStringLiteral("fitted"), QStringLiteral("fitted151-ai-and-save-%1").arg(place.name),
                [](QAbstractButton* button) {
                  if (auto* ai = qobject_cast<ProductAiFilledButton*>(button)) ai->setBusy(true);
                  else button->setEnabled(false);
                });
    // The saving one's spinner stands before its centred text, clear of it.
    for (auto* save : window.findChildren<RegionalSaveButton*>()) {
      const QWidget* spinner = save->findChild<QWidget*>(QStringLiteral("regionalSaveSpinner"));
      if (!spinner) continue;
      const int text = save->fontMetrics().horizontalAdvance(save->text());
      const QRect textBox((save->width() - text) / 2, 0, text, save->height());
      EXPECT_FALSE(QRect(spinner->pos(), spinner->size()).intersects(textBox))
          << spinner->x() << " " << spinner->width() << " text from " << textBox.x();
    }
  }
}

}  // namespace
}  // namespace ravureda
