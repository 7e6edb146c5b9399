/*
 * Checks the sticker library, first the plain functions that supply its data and then the widget
 * itself. The function tests need no window: they pin the picture list, the recent list, the quick
 * access entries and the column count. The widget tests run on the fake platform in an Arabic
 * window 390 wide, where open() puts the library in a scroll area and hands it a picker that
 * chooses nothing. What the library does is then read from what the fixture collects: the layers
 * handed over, the snack bar texts and the picker's arguments. The photo service address is shared
 * state, so SetUp keeps the old one and TearDown puts it back.
 */
#include "quelva_ravureda/src/uploader/cubit/widgets/demo_build_stickers.h"

#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/media/controllers/media_picker_controller.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

namespace ravureda {
namespace {

using test_support::waitUntil;

TEST(DemoBuildStickers, EightCategoriesOfSixFixedPictures) {
  const QList<int> ids = demoStickerIds();
  ASSERT_EQ(ids.size(), 48);
  for (const int id : ids) {
    // The range follows from the formula, a draw modulo 200 plus 20: 0 gives 20 and 199 gives 219.
    EXPECT_GE(id, 20);
    EXPECT_LE(id, 219);
  }
  // The standard fixes the generator's raw draws: 7's first is 327741615.
  EXPECT_EQ(ids.front(), int(327741615u % 200) + 20);
  // A second call starts from the beginning again, so the library shows the same pictures every
  // time it is built.
  EXPECT_EQ(demoStickerIds(), ids);
  const auto categories = demoStickerCategories(QStringLiteral("https://photos.example/"));
  ASSERT_EQ(categories.size(), 8u);
  QStringList names;
  for (const auto& category : categories) {
    names << category.name;
    EXPECT_EQ(category.stickers.size(), 6);
  }
  EXPECT_EQ(names, QStringList({"Recent", "Favorites", "Shapes", "Funny", "Boring", "Frog", "Snow", "More"}));
  EXPECT_EQ(categories[3].id, QStringLiteral("category-3"));
  // The ids are dealt out in order, six to a category: sticker 2 of category 1 is id 1 × 6 + 2 =
  // 8. The base address already ends in a slash, so none is doubled.
  EXPECT_EQ(categories[1].stickers[2], QStringLiteral("https://photos.example/id/%1/800/800").arg(ids[8]));
}

TEST(DemoBuildStickers, RecentsNewestFirstWithoutDuplicatesAndAtMostTen) {
  QStringList recents;
  // u0 to u10 are eleven entries. The eleventh pushes out the oldest, u0, and leaves u10 down to
  // u1.
  for (int i = 0; i < 11; ++i) recents = registerRecentSticker(recents, QStringLiteral("u%1").arg(i));
  ASSERT_EQ(recents.size(), 10);
  EXPECT_EQ(recents.front(), QStringLiteral("u10"));
  EXPECT_FALSE(recents.contains(QStringLiteral("u0")));
  // The address is trimmed before it is compared, so this is the u5 already in the list. It moves
  // to the front and the size stays 10.
  recents = registerRecentSticker(recents, QStringLiteral("  u5 "));
  EXPECT_EQ(recents.size(), 10);
  EXPECT_EQ(recents.front(), QStringLiteral("u5"));
  EXPECT_EQ(recents.count(QStringLiteral("u5")), 1);
  // A blank address leaves the list as it was.
  EXPECT_EQ(registerRecentSticker(recents, QStringLiteral("   ")), recents);
}

TEST(DemoBuildStickers, QuickAccessShowsWhatIsThereAndTheIconOnlyBesideADifferentLogo) {
  using Kind = StickerQuickAccess::Kind;
  // Reduces the entries to their kinds, so that one comparison checks both which entries are there
  // and their order.
  const auto kinds = [](const QList<StickerQuickAccess>& entries) {
    QList<Kind> found;
    for (const auto& entry : entries) found << entry.kind;
    return found;
  };
  EXPECT_EQ(kinds(stickerQuickAccessEntries(std::nullopt, std::nullopt, std::nullopt)), QList<Kind>{Kind::browseRecent});
  // The blank account photo is dropped. The logo and the icon are equal once trimmed, so only the
  // logo stays.
  EXPECT_EQ(kinds(stickerQuickAccessEntries(QStringLiteral("  "), QStringLiteral(" logo "), QStringLiteral("logo"))),
            (QList<Kind>{Kind::browseRecent, Kind::storeLogo}));
  const auto all = stickerQuickAccessEntries(QStringLiteral("me"), QStringLiteral("logo"), QStringLiteral("icon"));
  EXPECT_EQ(kinds(all), (QList<Kind>{Kind::browseRecent, Kind::accountPhoto, Kind::storeLogo, Kind::storeIcon}));
  EXPECT_EQ(all[2].imageUrl, QStringLiteral("logo"));
}

TEST(DemoBuildStickers, GridColumnsByWidth) {
  const struct {
    std::optional<double> width;
    // The step to three columns is at 560 exactly, since 559.5 still gives two. The step to two
    // lies above 300 and no higher than 360. With no width known the answer is three; such a
    // failure prints -1 as the width.
    int columns;
  } cases[] = {{1200, 3}, {560, 3}, {559.5, 2}, {500, 2}, {360, 2}, {300, 1}, {std::nullopt, 3}};
  for (const auto& c : cases) EXPECT_EQ(stickerGridColumns(c.width), c.columns) << c.width.value_or(-1);
}


class StickerLibraryViewTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base comes first because hostUrl(), used just below, belongs to its server.
    FakePlatformTest::SetUp();
    photoServiceBefore_ = stickerPhotoServiceUrl();
    setStickerPhotoServiceUrl(QUrl(hostUrl()));
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::ar, QSize(390, 844));
    // The window is the context object, so the connection ends with it. A snack bar without the
    // label is recorded as an empty text, which keeps the number of messages right.
    QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &screen_->window,
                     [this](SnackBarView* view) {
                       const auto labels = view->findChildren<QLabel*>(QStringLiteral("snackBarText"));
                       snacks_ << (labels.isEmpty() ? QString() : labels.first()->text());
                     });
  }
  void TearDown() override {
    // The messages go while the window still exists, and the platform is torn down last because
    // the widgets load from it.
    SnackBarQueue::instance().clear();
    screen_.reset();
    setStickerPhotoServiceUrl(photoServiceBefore_);
    FakePlatformTest::TearDown();
  }
  // Call this once in a test: the window takes a single layout. The pick function in the sources
  // is replaced whatever the caller set.
  DemoBuildStickers* open(StickerLibrarySources sources = {}) {
    sources.pick = [this](QWidget*, QString folder, MediaPickerOptions options)
        -> QCoro::Task<std::optional<QList<quelva::FileObject>>> {
      pickedFolders_ << folder;
      // A dash stands for no starting path, so that case can be told from an empty one.
      pickedPaths_ << options.initialPath.value_or(QStringLiteral("-"));
      // An empty optional is the answer of a picker closed without a choice.
      std::optional<QList<quelva::FileObject>> none;
      co_return none;
    };
    auto* layout = new QVBoxLayout(&screen_->window);
    sheet_ = new QScrollArea;
    // The library follows the viewport's width, and its column count depends on that width.
    sheet_->setWidgetResizable(true);
    layout->addWidget(sheet_);
    auto* library = new DemoBuildStickers([this](EditorLayer layer) { layers_.push_back(std::move(layer)); }, sheet_,
                                          std::move(sources));
    sheet_->setWidget(library);
    test_support::drainEvents();
    return library;
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  // Belongs to the window through its layout, so it is not deleted here.
  QScrollArea* sheet_ = nullptr;
  std::vector<EditorLayer> layers_;
  QStringList snacks_;
  QStringList pickedFolders_;
  QStringList pickedPaths_;
  QUrl photoServiceBefore_;
};

TEST_F(StickerLibraryViewTest, APictureBeyondTheImageCapIsRefusedWithoutALayer) {
  DemoBuildStickers* library = open();
  // 30 MB that start like a PNG: the cache stops reading at 20 MB.
  QByteArray huge(30 * 1024 * 1024, '\0');
  // Only the first eight bytes are replaced; the size stays 30 MB and the rest stays zero.
  huge.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
  server().overrideRoute("GET", QStringLiteral("/storage/ai/huge.png"), fake_platform::Override::reply(200, huge));
  auto adding = library->addStickerFromUrl(hostUrl() + QStringLiteral("/storage/ai/huge.png"));
  // The long limit leaves time for the large reply to arrive.
  ASSERT_TRUE(waitUntil([&] { return adding.isReady(); }, std::chrono::seconds(60)));
  EXPECT_TRUE(layers_.empty());
  ASSERT_TRUE(waitUntil([&] { return !snacks_.isEmpty(); }));
  // Only the opening words are compared; the reason that follows may vary.
  EXPECT_TRUE(snacks_.last().startsWith(QStringLiteral("تعذر إضافة الملصق: "))) << snacks_.last().toStdString();
  // A refused picture does not enter the recent list either.
  EXPECT_TRUE(library->recentStickers().isEmpty());
}

TEST_F(StickerLibraryViewTest, AChosenPictureIsHandedOverWholeAndRecorded) {
  DemoBuildStickers* library = open();
  const QString url = hostUrl() + QStringLiteral("/id/42/800/800");
  auto adding = library->addStickerFromUrl(url);
  ASSERT_TRUE(waitUntil([&] { return adding.isReady(); }));
  ASSERT_EQ(layers_.size(), 1u);
  EXPECT_EQ(layers_.front().kind, LayerKind::view);
  // The layer has its own starting size, whatever the 800 × 800 in the address.
  EXPECT_EQ(layers_.front().view.size, QSizeF(120, 120));
  // The picture is in the cache by the time the task ends, so the layer does not wait for a
  // download.
  EXPECT_TRUE(NetworkImageCache::instance().holds(QUrl(url)));
  EXPECT_EQ(library->recentStickers(), QStringList{url});
  EXPECT_TRUE(snacks_.isEmpty());
}

TEST_F(StickerLibraryViewTest, QuickAccessLeavesOutAnIconThatIsTheLogo) {
  StickerLibrarySources sources;
  sources.storeLogoUrl = hostUrl() + QStringLiteral("/id/30/200/200");
  // The same address with spaces around it, which must count as the logo.
  sources.storeIconUrl = QStringLiteral("  ") + *sources.storeLogoUrl + QStringLiteral(" ");
  DemoBuildStickers* library = open(sources);
  QStringList chips;
  for (auto* chip : library->findChildren<QPushButton*>())
    if (chip->objectName().startsWith(QStringLiteral("stickerQuick_"))) chips << chip->objectName();
  // The number in a chip's name is not its position: the logo is the second chip here and still
  // carries 2.
  EXPECT_EQ(chips, (QStringList{QStringLiteral("stickerQuick_0"), QStringLiteral("stickerQuick_2")}));
}

TEST_F(StickerLibraryViewTest, AClosedPickerAddsNothingAndFreesTheImportButtons) {
  DemoBuildStickers* library = open();
  auto* browse = library->findChild<QPushButton*>(QStringLiteral("stickerQuick_0"));
  ASSERT_NE(browse, nullptr);
  QTest::mouseClick(browse, Qt::LeftButton);
  // Both conditions are needed. The picker is recorded as soon as it is called, when the import is
  // still running.
  ASSERT_TRUE(waitUntil([&] { return !pickedFolders_.isEmpty() && !library->isImporting(); }));
  EXPECT_EQ(pickedFolders_, QStringList{QStringLiteral("stickers")});
  EXPECT_EQ(pickedPaths_, QStringList{QStringLiteral("recent")});
  EXPECT_TRUE(layers_.empty());
  EXPECT_TRUE(snacks_.isEmpty());
  EXPECT_TRUE(library->findChild<QPushButton*>(QStringLiteral("stickerImport"))->isEnabled());
}

TEST_F(StickerLibraryViewTest, AChipScrollsItsSectionToJustBelowTheTop) {
  // Made before the library, so that the scrolling runs on this clock and not on real time.
  timing::TestClock clock;
  DemoBuildStickers* library = open();
  library->scrollToCategory(5);
  // The selection changes at once; the scrolling still has its time to run.
  EXPECT_EQ(library->selectedCategory(), 5);
  clock.advance(std::chrono::milliseconds(400));
  QApplication::processEvents();
  auto* header = library->findChild<QWidget*>(QStringLiteral("category-5"));
  ASSERT_NE(header, nullptr);
  // Mapped to the viewport and not to the library, so the scrolled distance is counted in.
  const int top = header->mapTo(sheet_->viewport(), QPoint(0, 0)).y();
  // Just below the top means 5 % of the visible height: 40 pixels in a viewport 800 high.
  EXPECT_NEAR(top, 0.05 * sheet_->viewport()->height(), 2);
  // The grid's columns follow the width: 390 wide gives 1.
  EXPECT_EQ(library->gridColumns(), 1);
}

}  // namespace
}  // namespace ravureda
