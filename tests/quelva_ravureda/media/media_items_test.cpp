/*
 * Checks the texts and the painting of media entries apart from the browser that shows them. The
 * text tests compare sizes, dates and badges with fixed English strings, the delegate test checks
 * how selected files are numbered, and a parameterised test paints the same six entries as list
 * rows and as grid tiles in two locales. That last test keeps a picture of each combination and
 * itself asserts only that the picture exists and that the entry height is right.
 */
#include "quelva_ravureda/src/media/widgets/media_item_delegate.h"
#include "quelva_ravureda/src/media/widgets/media_item_texts.h"

#include "quelva_ravureda/src/core/record_list_model.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <QListView>
#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using quelva::FileObject;

// One size and its expected text; no value means that the size is not known, which differs from a
// size of 0.
struct MediaSizeCase {
  std::optional<qint64> bytes;
  const char* text;
};

// Units step by 1024: 1536 / 1024 gives 1.5 KB, and 1048576, which is 1024 x 1024, gives 1.0 MB.
// TB is the last unit, so 2048 TB is not turned into anything larger. Plain bytes get a decimal
// too.
TEST(MediaItemTextsTest, SizesHaveOneDecimalAndTheLargestUnit) {
  const auto english = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en);
  for (const MediaSizeCase& c : {MediaSizeCase{0, "0.0 B"}, MediaSizeCase{500, "500.0 B"},
                                 MediaSizeCase{1536, "1.5 KB"}, MediaSizeCase{1048576, "1.0 MB"},
                                 MediaSizeCase{1099511627776LL * 3, "3.0 TB"},
                                 MediaSizeCase{1099511627776LL * 2048, "2048.0 TB"},
                                 MediaSizeCase{std::nullopt, "Unknown size"}})
    EXPECT_EQ(mediaSizeText(c.bytes), QString::fromUtf8(c.text));
}

// The time is shown as it stands in its own zone. Turned into the local time of a machine one hour
// ahead of UTC, 23:05 would become 00:05 on 02/08/2025. The badge takes what follows the last dot
// in capitals, or the whole name if there is no dot.
TEST(MediaItemTextsTest, DatesKeepTheirZoneAndExtensionsTheirCase) {
  const auto english = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en);
  const auto utc = quelva::DateTime::parse(QStringLiteral("2025-08-01T23:05:00.000Z"));
  EXPECT_EQ(mediaDateText(utc), "01/08/2025 23:05");
  EXPECT_EQ(mediaDateText(std::nullopt), "Unknown date");
  EXPECT_EQ(mediaExtensionBadge("Photo.Final.jpg"), "JPG");
  EXPECT_EQ(mediaExtensionBadge("README"), "README");
}

// Positions count from 1 in the order of selection, here b and then a, and 0 means not selected.
// Files are compared as whole values, so the same path with another size is not taken for the
// selected file.
TEST(MediaItemDelegateTest, NumbersTheSelectionByWholeValue) {
  MediaItemDelegate delegate(MediaItemDelegate::Layout::grid);
  FileObject a;
  a.name = a.path = QStringLiteral("a.png");
  FileObject b = a;
  b.path = b.name = QStringLiteral("b.png");
  delegate.setSelection({b, a});
  EXPECT_EQ(delegate.selectionPosition(a), 2);
  EXPECT_EQ(delegate.selectionPosition(b), 1);
  FileObject otherA = a;
  otherA.size = 10;  // the same path, another object
  EXPECT_EQ(delegate.selectionPosition(otherA), 0);
}

// One picture to paint. The name serves both as the screenshot's name and as the test's name, so
// it must be unique and hold only letters, digits and underscores.
struct MediaItemsShot {
  AppLocale locale;
  MediaItemDelegate::Layout layout;
  const char* name;
};

class MediaItemsPaintTest : public ::testing::TestWithParam<MediaItemsShot> {};

TEST_P(MediaItemsPaintTest, PaintsFoldersFilesAndSelection) {
  const MediaItemsShot& shot = GetParam();
  common_views_test::CommonViewsWindow screen(shot.locale, {640, 420});
  QList<FileObject> files;
  const auto add = [&](const QString& path, bool folder = false) {
    FileObject file;
    file.name = path.section(u'/', -1);
    file.path = path;
    if (folder) {
      file.type = QString::fromLatin1(FileObject::kDirectory);
      // A folder's path ends in a slash, so its last section is empty. The name is taken from the
      // section before it: "products/" gives "products", and the slash is put back.
      file.name = path.section(u'/', -2, -2) + u'/';
    } else {
      file.size = 48000;
      file.lastModified = quelva::DateTime::parse(QStringLiteral("2025-08-01T10:00:00.000Z"));
    }
    files.append(file);
  };
  add(QStringLiteral("products/"), true);
  add(QStringLiteral("catalogue.pdf"));
  add(QStringLiteral("clip.mp4"));
  add(QStringLiteral("jingle.mp3"));
  add(QStringLiteral("README"));
  add(QStringLiteral("notes.txt"));
  RecordListModel<FileObject> model([](const FileObject& f) { return f.path; });
  model.setRecords(files);
  MediaItemDelegate delegate(shot.layout);
  // Selected against the order of the list: clip.mp4 is number 1 and catalogue.pdf, which stands
  // above it, is number 2.
  delegate.setSelection({files[2], files[1]});
  auto* view = new QListView(&screen.window);
  delegate.installOn(view);
  if (shot.layout == MediaItemDelegate::Layout::grid) {
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    // The delegate's tile size and the view's grid size must agree, or tiles would overlap or
    // leave gaps.
    delegate.setTileSize(150);
    view->setGridSize({150, 150});
  }
  view->setModel(&model);
  view->setGeometry(screen.window.rect());
  view->show();
  QApplication::processEvents();
  const QImage picture = screen.window.grab().toImage();
  test_support::keepScreenshot(picture, QString::fromLatin1(shot.name));
  EXPECT_FALSE(picture.isNull());
  // For the grid the height is the tile size. For rows it must be the same with an empty style
  // option as with the one the view itself passes in sizeHintForRow.
  EXPECT_EQ(delegate.sizeHint({}, model.index(0, 0)).height(), shot.layout == MediaItemDelegate::Layout::grid ? 150 : view->sizeHintForRow(0));
}

INSTANTIATE_TEST_SUITE_P(Shots, MediaItemsPaintTest,
                         ::testing::Values(MediaItemsShot{AppLocale::en, MediaItemDelegate::Layout::list, "media_rows_en"},
                                           MediaItemsShot{AppLocale::ar, MediaItemDelegate::Layout::list, "media_rows_ar"},
                                           MediaItemsShot{AppLocale::en, MediaItemDelegate::Layout::grid, "media_tiles_en"},
                                           MediaItemsShot{AppLocale::ar, MediaItemDelegate::Layout::grid, "media_tiles_ar"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
