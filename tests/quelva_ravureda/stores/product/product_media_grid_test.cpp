// The product editor's media grid offscreen against the test double: tiles
// dragged into another order (at once on wide windows, after a long press on
// narrow ones, the add cell fixed), the tile menu's "Update" through the
// image field's editor and "Generate with AI" through the wizard's opener,
// and files dropped on the editor uploaded into the media.

#include "quelva_ravureda/src/stores/views/product/product_media_grid.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"
#include "quelva_ravureda/src/config/theme/color_scheme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/stores/product/product_editor_view_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_click.h"
#include "timing/test_clock.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::waitUntil;

// Hands back the picture the test put in, as the media library would.
class MediaGridTestPhotos final : public AddonPhotoOpener {
 public:
  std::optional<QString> answer;
  int opened = 0;
  QCoro::Task<std::optional<QString>> pickPhoto(QWidget*, QString) override {
    ++opened;
    const std::optional<QString> picked = answer;
    co_return picked;
  }
};

const QStringList kGridMedia{QStringLiteral("https://cdn.example/a.png"), QStringLiteral("https://cdn.example/b.png"),
                             QStringLiteral("https://cdn.example/c.png")};

class ProductMediaGridTest : public test_support_product::ProductEditorViewFixture {
 protected:
  void configure(ProductEditorSession& session) override {
    session.files = &quelva::qv().files();
    session.modifiers.addonPhotos = &photos;
    session.bodyImageEdit = [this](QWidget*, QString url, QString folder) -> QCoro::Task<std::optional<QString>> {
      edits.append({url, folder});
      const std::optional<QString> answer = editAnswer;
      co_return answer;
    };
    if (withWizard) {
      session.imagePrompt = [this](QWidget*, ProductImagePromptRequest request)
          -> QCoro::Task<std::optional<ProductImagePromptResult>> {
        prompts.append(request);
        const std::optional<ProductImagePromptResult> answer = wizardAnswer;
        co_return answer;
      };
    }
  }
  // A new product with the three pictures, in a window `width` wide.
  void openWithMedia(int width, int height = 900) {
    window.resize(width, height);
    open(std::nullopt);
    editor->add(product_editor_event::Change{[](ProductEditorValues& values) { values.media = kGridMedia; }});
    settle();
    grid = find<ProductMediaGrid>("productMediaGrid");
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->cellCount(), 4);
  }
  // A move or release to `tile` at the global point `at`.
  static void send(QWidget* tile, QEvent::Type type, const QPoint& at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, tile->mapFromGlobal(at), at, Qt::LeftButton, held, {});
    QApplication::sendEvent(tile, &event);
  }
  // Opens the tile's menu and runs its entry of that name.
  void runTileEntry(int index, const char* entry) {
    auto* more = grid->cell(index + 1)->findChild<QToolButton*>(QStringLiteral("mediaTileMore"));
    ASSERT_TRUE(more);
    ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenu(
        [&] { press(more); }, common_views_test::entryNamed(QString::fromLatin1(entry))));
    settle();
  }
  [[nodiscard]] const QStringList& media() const { return editor->state().values.media; }
  [[nodiscard]] static QString snackText() {
    SnackBarView* shown = SnackBarQueue::instance().current();
    auto* label = shown && shown->content() ? shown->content()->findChild<QLabel*>() : nullptr;
    return label ? label->text() : QString();
  }

  ProductMediaGrid* grid = nullptr;
  MediaGridTestPhotos photos;
  bool withWizard = true;
  std::optional<QString> editAnswer;
  QList<std::pair<QString, QString>> edits;
  std::optional<ProductImagePromptResult> wizardAnswer;
  QList<ProductImagePromptRequest> prompts;
};

TEST_F(ProductMediaGridTest, WideWindowsDragATileAtOnceAndTheAddCellNeverMoves) {
  openWithMedia(1400);
  QWidget* a = grid->cell(1);
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(40, 60));
  const QPoint overC = grid->cell(3)->mapToGlobal(grid->cell(3)->rect().center());
  send(a, QEvent::MouseMove, overC);
  ASSERT_TRUE(grid->isDragging());
  ASSERT_TRUE(grid->dragPicture());
  EXPECT_EQ(grid->dragPicture()->width(), qRound(ProductMediaGrid::kTile * 1.05)) << "drawn a little larger";
  send(a, QEvent::MouseButtonRelease, overC);
  settle();
  EXPECT_EQ(media(), (QStringList{kGridMedia[1], kGridMedia[2], kGridMedia[0]}));
  EXPECT_EQ(grid->cell(0)->objectName(), QStringLiteral("media-add"));

  // Dropped on the add cell: the nearest tile is the first place.
  QWidget* c = grid->cell(2);
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(40, 60));
  const QPoint overAdd = grid->cell(0)->mapToGlobal(grid->cell(0)->rect().center());
  send(c, QEvent::MouseMove, overAdd);
  send(c, QEvent::MouseButtonRelease, overAdd);
  settle();
  EXPECT_EQ(media(), (QStringList{kGridMedia[2], kGridMedia[1], kGridMedia[0]}));
  // Pressing the add cell drags nothing; it adds.
  QTest::mousePress(grid->cell(0), Qt::LeftButton, {}, QPoint(40, 40));
  send(grid->cell(0), QEvent::MouseMove, overC);
  EXPECT_FALSE(grid->isDragging());
  send(grid->cell(0), QEvent::MouseButtonRelease, overC);
}

TEST_F(ProductMediaGridTest, NarrowWindowsDragOnlyAfterALongPressOnTheTestClock) {
  timing::TestClock clock;
  openWithMedia(420);
  EXPECT_EQ(view->mediaColumns(), 3);
  QWidget* c = grid->cell(3);
  const QPoint overA = grid->cell(1)->mapToGlobal(grid->cell(1)->rect().center());
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(40, 60));
  send(c, QEvent::MouseMove, overA);
  EXPECT_FALSE(grid->isDragging()) << "a move alone scrolls on narrow windows";
  send(c, QEvent::MouseButtonRelease, overA);
  settle();
  EXPECT_EQ(media(), kGridMedia);

  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(40, 60));
  clock.advance(ProductMediaGrid::kLongPress - std::chrono::milliseconds(1));
  EXPECT_FALSE(grid->isDragging());
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(grid->isDragging());
  send(c, QEvent::MouseMove, overA);
  send(c, QEvent::MouseButtonRelease, overA);
  settle();
  EXPECT_EQ(media(), (QStringList{kGridMedia[2], kGridMedia[0], kGridMedia[1]}));
}

TEST_F(ProductMediaGridTest, AWideButLowWindowAlsoWaitsForTheLongPress) {
  timing::TestClock clock;
  openWithMedia(1400, 500);
  QWidget* c = grid->cell(3);
  const QPoint overA = grid->cell(1)->mapToGlobal(grid->cell(1)->rect().center());
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(40, 60));
  send(c, QEvent::MouseMove, overA);
  EXPECT_FALSE(grid->isDragging()) << "the shorter side decides, not the width";
  clock.advance(ProductMediaGrid::kLongPress);
  EXPECT_TRUE(grid->isDragging());
  send(c, QEvent::MouseButtonRelease, overA);
  settle();
}

TEST_F(ProductMediaGridTest, ATileShowsThatItLoadsAndSaysNoMediaOnlyOnceThePictureFailed) {
  fake_platform::Override slow = fake_platform::Override::reply(404, QByteArray("gone"));
  slow.delay = std::chrono::milliseconds(800);
  server().overrideRoute("GET", QStringLiteral("/media/slow.png"), slow);
  window.resize(1400, 900);
  open(std::nullopt);
  const QString url = hostUrl() + QStringLiteral("/media/slow.png");
  editor->add(product_editor_event::Change{[url](ProductEditorValues& values) { values.media = {url}; }});
  settle();
  grid = find<ProductMediaGrid>("productMediaGrid");
  ASSERT_TRUE(grid);
  QWidget* tile = grid->cell(1);
  auto* picture = tile->findChild<QLabel*>(QStringLiteral("mediaTilePicture"));
  ASSERT_TRUE(picture);
  EXPECT_TRUE(tile->findChild<QWidget*>(QStringLiteral("mediaTileLoading")));
  EXPECT_TRUE(picture->text().isEmpty()) << picture->text().toStdString();
  const QString noMedia = LocaleSettings::instance().currentTranslations().app().products().fields().media().noMedia();
  ASSERT_TRUE(waitUntil([&] { return picture->text() == noMedia; }));
  EXPECT_FALSE(tile->findChild<QWidget*>(QStringLiteral("mediaTileLoading")));
}

TEST_F(ProductMediaGridTest, UpdateReplacesTheEntryInPlaceOrRemovesItAndLeavesTheMainImage) {
  openWithMedia(1400);
  editor->add(product_editor_event::Change{[](ProductEditorValues& values) { values.photoUrl = kGridMedia[1]; }});
  settle();
  // Left without a result: nothing changes.
  runTileEntry(1, "mediaTileUpdate");
  ASSERT_EQ(edits.size(), 1);
  EXPECT_EQ(edits[0].first, kGridMedia[1]);
  EXPECT_EQ(edits[0].second, QStringLiteral("products/") + editor->state().id);
  EXPECT_EQ(media(), kGridMedia);
  // A new picture takes the entry's place; the main image is not touched.
  editAnswer = QStringLiteral("https://cdn.example/b-edited.png");
  runTileEntry(1, "mediaTileUpdate");
  EXPECT_EQ(media(), (QStringList{kGridMedia[0], *editAnswer, kGridMedia[2]}));
  EXPECT_EQ(editor->state().values.photoUrl, kGridMedia[1]);
  EXPECT_EQ(getPhotoUrl(editor->state().values), kGridMedia[0]) << "the main image's entry was replaced";
  // A removed picture removes the entry.
  editAnswer = QString();
  runTileEntry(0, "mediaTileUpdate");
  EXPECT_EQ(media(), (QStringList{QStringLiteral("https://cdn.example/b-edited.png"), kGridMedia[2]}));
}

TEST_F(ProductMediaGridTest, GenerateWithAiAppendsANewPictureMakesItMainWhenNoneAndSaysSo) {
  openWithMedia(1400);
  // Closed without a picture: nothing, and no message.
  SnackBarQueue::instance().clear();
  runTileEntry(2, "mediaTileGenerate");
  ASSERT_EQ(prompts.size(), 1);
  EXPECT_EQ(prompts[0].initialSelectedMediaIndex, 2);
  EXPECT_EQ(prompts[0].media, kGridMedia);
  EXPECT_EQ(prompts[0].mainImage, kGridMedia[0]);
  EXPECT_EQ(prompts[0].productId, editor->state().id);
  EXPECT_EQ(prompts[0].storeId, test_support_product::kEditorStore);
  EXPECT_EQ(media(), kGridMedia);
  EXPECT_TRUE(snackText().isEmpty());

  // No main image set: the picture joins and becomes it.
  wizardAnswer = ProductImagePromptResult{QStringLiteral("https://cdn.example/ai.png")};
  // Pressed with the pointer: the corner button under its animated mask
  // takes the click itself.
  EXPECT_TRUE(test_support::clickReaches(grid->cell(1)->findChild<QToolButton*>(QStringLiteral("mediaTileAi"))));
  settle();
  EXPECT_EQ(prompts.last().initialSelectedMediaIndex, 0);
  EXPECT_EQ(media().last(), QStringLiteral("https://cdn.example/ai.png"));
  EXPECT_EQ(editor->state().values.photoUrl, QStringLiteral("https://cdn.example/ai.png"));
  EXPECT_EQ(snackText(),
            LocaleSettings::instance().currentTranslations().imagePromptWizard().success().applied());
  // From the header, with a picture already there: nothing added, the main
  // image stays.
  editor->add(product_editor_event::Change{[](ProductEditorValues& values) { values.photoUrl = kGridMedia[2]; }});
  wizardAnswer = ProductImagePromptResult{kGridMedia[0]};
  EXPECT_TRUE(test_support::clickReaches(find<QPushButton>("productMediaGenerate")));
  settle();
  EXPECT_EQ(prompts.last().initialSelectedMediaIndex, std::nullopt);
  EXPECT_EQ(media().size(), 4);
  EXPECT_EQ(editor->state().values.photoUrl, kGridMedia[2]);
}

// Measured on the pixels: the header's "Generate with AI", drawn through its
// moving mask, stands 4.5 to 1 against what lies behind it, at every place
// along the caption and at every moment of the gradient's turn and change.
TEST_F(ProductMediaGridTest, GenerateWithAiReadsOnItsMovingGradient) {
  using namespace std::chrono_literals;
  timing::TestClock clock;
  UiScale scale;
  ThemeController controller{scale};
  controller.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  // Latin letters: each column of a few pixels holds a stem drawn at full
  // strength (the connecting strokes of Arabic are thinner than a pixel).
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  applyLocaleToApplication(AppLocale::en);
  openWithMedia(1400);
  auto* button = find<QPushButton>("productMediaGenerate");
  ASSERT_TRUE(button);
  auto* mask = qobject_cast<NiceMask*>(button->parentWidget());
  ASSERT_TRUE(mask && mask->overText());
  const auto ratio = [](QRgb a, QRgb b) {
    const double x = relativeLuminance(QColor(a)), y = relativeLuminance(QColor(b));
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
  };
  for (int moment = 0; moment < 8; ++moment) {
    const QRect place(mask->mapTo(&window, QPoint()), mask->size());
    const QImage image = window.grab(place).toImage().convertToFormat(QImage::Format_ARGB32);
    // What lies behind the caption: the colour most of a row between the
    // caption and the button's top edge holds.
    QHash<QRgb, int> counts;
    for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) ++counts[image.pixel(x, image.height() / 5)];
    QRgb ground = counts.begin().key();
    for (auto it = counts.begin(); it != counts.end(); ++it)
      if (it.value() > counts.value(ground)) ground = it.key();
    // Part by part along the caption (it ends at the button's padding), the
    // clearest ink of each sixth: the gradient changes little within one,
    // and each holds stems drawn at full strength.
    const QFontMetrics metrics(button->font());
    const int textWidth = metrics.horizontalAdvance(button->text());
    const int end = image.width() - UiScale::instance().px(16);
    const int top = (image.height() - metrics.height()) / 2;
    double weakest = 21;
    for (int part = 0; part < 6; ++part) {
      double best = 1;
      for (int x = end - textWidth + part * textWidth / 6; x < end - textWidth + (part + 1) * textWidth / 6; ++x)
        for (int y = top; y < top + metrics.height(); ++y) best = std::max(best, ratio(image.pixel(x, y), ground));
      weakest = std::min(weakest, best);
    }
    EXPECT_GE(weakest, 4.5) << "moment " << moment << " on " << QColor(ground).name().toStdString();
    if (moment == 0) test_support::keepScreenshot(image, QStringLiteral("product_media_generate_caption"));
    // On along the turn, into and through the next palettes.
    clock.advance(1100ms);
    test_support::drainEvents();
  }
  resetApplicationLocale();
  QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(ProductMediaGridTest, WithoutTheWizardItsEntriesAreDisabled) {
  withWizard = false;
  openWithMedia(1400);
  press(grid->cell(1)->findChild<QToolButton*>(QStringLiteral("mediaTileMore")));
  ASSERT_TRUE(grid->openMenu());
  EXPECT_FALSE(grid->openMenu()->findChild<QAction*>(QStringLiteral("mediaTileGenerate"))->isEnabled());
  EXPECT_TRUE(grid->openMenu()->findChild<QAction*>(QStringLiteral("mediaTileUpdate"))->isEnabled());
  grid->openMenu()->close();
  EXPECT_FALSE(grid->cell(1)->findChild<QToolButton*>(QStringLiteral("mediaTileAi"))->isEnabled());
  EXPECT_FALSE(find<QPushButton>("productMediaGenerate")->isEnabled());
}

TEST_F(ProductMediaGridTest, DroppedPicturesAreUploadedAndJoinTheMediaOnceEach) {
  quelva::setStoragePublicBaseUrl(QStringLiteral("https://cdn.example/"));
  openWithMedia(1400);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return folder.filePath(name);
  };
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(write(QStringLiteral("red.png"), test_support::pngBytes(Qt::red))),
                QUrl::fromLocalFile(write(QStringLiteral("notes.txt"), "plain words")),
                QUrl::fromLocalFile(write(QStringLiteral("a.png"), test_support::pngBytes(Qt::blue)))});
  auto* zone = find<UploadZone>("productDropZone");
  ASSERT_TRUE(zone);
  const QPoint at = zone->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &move);
  EXPECT_TRUE(zone->isDragging());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &drop);
  ASSERT_TRUE(waitUntil([&] { return media().size() == 4; }));
  settle();
  // "a.png" is stored at the root, where the first picture already is.
  EXPECT_EQ(media(), (QStringList{kGridMedia[0], kGridMedia[1], kGridMedia[2], QStringLiteral("https://cdn.example/red.png")}));
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/services/files")).size(), 2);
}

TEST_F(ProductMediaGridTest, ANewCategoryTakesThePictureChosenInItsDialogOrNoneOnceRemoved) {
  open(std::nullopt);
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "kept");
    ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenu([&] { press(find<QPushButton>("productCategoryField")); },
                                                            common_views_test::entryAt(0)));
    FormDialog* dialog = nullptr;
    for (FormDialog* shown : window.findChildren<FormDialog*>(QStringLiteral("createCategoryDialog")))
      if (!shown->isClosed()) dialog = shown;
    ASSERT_TRUE(dialog);
    auto* pick = dialog->findChild<QToolButton*>(QStringLiteral("categoryPhotoPick"));
    auto* remove = dialog->findChild<QPushButton*>(QStringLiteral("categoryPhotoRemove"));
    ASSERT_TRUE(pick && remove);
    EXPECT_FALSE(remove->isVisibleTo(dialog));
    // A closed picker leaves no picture; a chosen one is the picture.
    photos.answer.reset();
    press(pick);
    settle();
    EXPECT_FALSE(remove->isVisibleTo(dialog));
    photos.answer = QStringLiteral("http://127.0.0.1:1/storage/summer.png");
    press(pick);
    settle();
    EXPECT_TRUE(remove->isVisibleTo(dialog));
    if (removed) press(remove);
    dialog->findChild<FormTextField*>(QStringLiteral("categoryNameField"))->edit()->setText(QStringLiteral("Summer"));
    press(dialog->shell().submitButton());
    ASSERT_TRUE(waitUntil([&] { return editor->state().values.categoryId.has_value(); }));
    settle();
    const Json body = Json::parse(server().requests("POST", QStringLiteral("/v1/categories")).last().body.toStdString());
    if (removed) {
      EXPECT_TRUE(body["photoUrl"].is_null());
    } else {
      EXPECT_EQ(body["photoUrl"].get<std::string>(), "http://127.0.0.1:1/storage/summer.png");
    }
    editor->add(product_editor_event::Change{[](ProductEditorValues& values) { values.categoryId.reset(); }});
    settle();
  }
}

// The add cell's label shows whole in every language: a tool button does not
// wrap, so a label wider than the tile ("Ajouter des médias") is broken
// between its words, each line inside the tile.
TEST(ProductMediaGridAddCell, ItsLabelFitsTheTileInEveryLanguage) {
  const test_support::KeptGlobalStates kept;
  const AppLocale original = LocaleSettings::instance().currentLocale();
  for (const AppLocale locale : {AppLocale::fr, AppLocale::en, AppLocale::ar}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    ProductMediaGrid grid;
    grid.setMedia({}, 4);
    auto* add = qobject_cast<QToolButton*>(grid.cell(0));
    ASSERT_TRUE(add);
    const QString label = LocaleSettings::instance().currentTranslations().app().products().fields().media().addMedia();
    EXPECT_EQ(QString(add->text()).replace(u'\n', u' '), label);
    for (const QString& line : add->text().split(u'\n'))
      EXPECT_LE(add->fontMetrics().horizontalAdvance(line), ProductMediaGrid::kTile - 16) << line.toStdString();
  }
  test_support::runTask(LocaleSettings::instance().setLocale(original));
}

}  // namespace
}  // namespace ravureda
