/*
 * Drives the image field through its ways of getting a picture: an initial address, the media
 * library, dropped files, raw bytes and the editor. make() builds the field in a fresh window from
 * the fixture's switches, so ownPicker_, spaceAbove_ and shape_ must be set before it is called.
 * The field's services talk to the fake platform, while the picker is normally a stub that returns
 * next_. Tests follow the field by its card key, which names the card now shown, by its signals
 * and snack bars, and by the requests the platform received. The later tests measure the drawn
 * cards themselves, in several shapes and languages.
 */
#include "quelva_ravureda/src/uploader/image_picker_and_uploader.h"

#include "quelva/core/http_client.h"
#include "quelva/files/file_object.h"
#include "quelva/files/file_service.h"
#include "quelva/files/storage_service.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/media/controllers/media_picker_controller.h"
#include "quelva_ravureda/src/media/widgets/media_picker_dialog.h"
#include "quelva_ravureda/src/uploader/cubit/uploader_cubit.h"
#include "quelva_ravureda/src/uploader/cubit/uploader_state.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/picture_files.h"
#include "timing/test_clock.h"
#include "tests/support/window_click.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/image_editor/image_document.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/glass_components.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/state_content_builders.h"

#include <gtest/gtest.h>

#include "tests/support/png_bytes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string_view>

namespace ravureda {
namespace {

using test_support::waitUntil;

class ImagePickerAndUploaderTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    // Kept so that a request can later be compared with the session it should carry.
    bearer_ = sampleMerchantBearer();
    http_->setHeader("Authorization", bearer_);
    storage_ = std::make_unique<quelva::StorageService>(*http_);
    files_ = std::make_unique<quelva::FileService>(*http_);
    storageBefore_ = quelva::storagePublicBaseUrl();
    // Stored files get their public address from this base, so a library picture's url() leads to
    // the fake platform. The base is global, and the old one is kept for TearDown.
    quelva::setStoragePublicBaseUrl(hostUrl() + QStringLiteral("/storage/"));
  }
  void TearDown() override {
    SnackBarQueue::instance().clear();
    // The window owns the field; the pointer is cleared so that it does not outlast it.
    field_ = nullptr;
    screen_.reset();
    // Put back only after the window is gone, while no field can still build an address from it.
    quelva::setStoragePublicBaseUrl(storageBefore_);
    FakePlatformTest::TearDown();
  }
  ImagePickerAndUploader* make(AppLocale locale, std::optional<QString> initialUrl = std::nullopt,
                               QString storeId = QStringLiteral("sto_atlas01")) {
    // The window before goes first: its end resets the language.
    field_ = nullptr;
    // Needed because a test may call this many times in a loop.
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, QSize(390, 844));
    // Connected anew for each window, since the old connection ended with the old window. snacks_
    // is not cleared, so it gathers the texts of all the windows in a test.
    QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &screen_->window,
                     [this](SnackBarView* view) {
                       const auto labels = view->findChildren<QLabel*>(QStringLiteral("snackBarText"));
                       snacks_ << (labels.isEmpty() ? QString() : labels.first()->text());
                     });
    ImagePickerAndUploaderOptions options;
    options.initialUrl = std::move(initialUrl);
    // The default wide shape; a shape set by the test replaces it together with both maximum
    // sizes.
    options.aspectRatio = 2;
    if (shape_) {
      options.aspectRatio = shape_->aspectRatio;
      options.maxWidth = shape_->maxWidth;
      options.maxHeight = shape_->maxHeight;
    }
    ImagePickerAndUploaderServices services;
    // The id is captured by value because the field asks for the store later, when make() has
    // returned.
    services.currentStore = [storeId] { return ImageFieldStore{storeId, std::nullopt, std::nullopt}; };
    services.storage = storage_.get();
    services.files = files_.get();
    // Left unset when ownPicker_ is false, and the field then opens the media library itself.
    if (ownPicker_) services.pick = [this](QWidget*, QString folder, MediaPickerOptions options)
        -> QCoro::Task<std::optional<QList<quelva::FileObject>>> {
      pickerFolders_ << folder;
      pickerOptions_.push_back(options);
      std::optional<QList<quelva::FileObject>> chosen;
      // With next_ empty the stub answers like a picker that was closed without a choice.
      if (next_) chosen = QList<quelva::FileObject>{*next_};
      co_return chosen;
    };
    auto* layout = new QVBoxLayout(&screen_->window);
    field_ = new ImagePickerAndUploader(std::move(options), std::move(services));
    // The same space goes below the field as above it, so the page can scroll the field up as well
    // as down.
    if (spaceAbove_ > 0) {
      // Low on a page that scrolls, as in a settings form.
      auto* scroll = new QScrollArea;
      scroll->setWidgetResizable(true);
      auto* page = new QWidget;
      auto* column = new QVBoxLayout(page);
      column->addSpacing(spaceAbove_);
      column->addWidget(field_);
      column->addSpacing(spaceAbove_);
      scroll->setWidget(page);
      layout->addWidget(scroll);
      return field_;
    }
    if (shape_) {
      // A column of the form of that width, in a row made taller by a
      // field beside it.
      auto* row = new QWidget;
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      // The width is forced on the field, so its card has to find its height from that width
      // alone.
      field_->setFixedWidth(shape_->width);
      line->addWidget(field_);
      auto* beside = new QWidget;
      // Taller than the field is wide by 150: for the 150 wide icon field that makes a row at
      // least 300 high. A card that stretched with its row would show up in the height check.
      beside->setFixedSize(10, shape_->width + 150);
      line->addWidget(beside, 0, Qt::AlignTop);
      line->addStretch(1);
      layout->addWidget(row);
    } else {
      layout->addWidget(field_);
    }
    // Takes the spare height of the window, so the field is not pulled taller than it asks to be.
    layout->addStretch(1);
    return field_;
  }
  // Only the path and the name are filled in, the name from the part after the last slash:
  // "uploads/shoe.png" gives "shoe.png".
  static quelva::FileObject file(const QString& path) {
    quelva::FileObject object;
    object.path = path;
    object.name = path.section(u'/', -1);
    return object;
  }
  void press(const char* name) {
    auto* button = field_->findChild<QAbstractButton*>(QString::fromLatin1(name));
    // In a helper this ends only press() itself; the test that called it goes on.
    ASSERT_NE(button, nullptr) << name;
    // Sent straight to the button, so it works even when something lies over it. Tests that care
    // about this use clickThroughWindow instead.
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Declared ahead of the two services built on it, so it is destroyed after them.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::StorageService> storage_;
  std::unique_ptr<quelva::FileService> files_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  ImagePickerAndUploader* field_ = nullptr;
  // What the stub picker returns from now on; it stays set until a test changes it.
  std::optional<quelva::FileObject> next_;
  QStringList pickerFolders_;
  // One entry for each time the stub was called, in step with pickerFolders_.
  std::vector<MediaPickerOptions> pickerOptions_;
  QStringList snacks_;
  QString storageBefore_;
  QByteArray bearer_;
  // Read by make() only, so a change has no effect on a field that already exists.
  bool ownPicker_ = true;
  // 0 puts the field directly in the window, without a scroll area.
  int spaceAbove_ = 0;
  // A field of this shape instead of the default wide one.
  struct Shape {
    // Names the shape in screenshots and failure traces; the layout does not use it.
    const char* name;
    double aspectRatio;
    std::optional<int> maxWidth;
    std::optional<int> maxHeight;
    // The width of the whole field. The maximum sizes above may make the card inside it narrower.
    int width;
  };
  std::optional<Shape> shape_;
};

// What is wrong with the card as drawn: parts laid over one another or out
// of the card, labels and buttons cut. The buttons over a picture lie over
// it by design, so the picture and its shade count as the ground.
QStringList imageFieldCardFaults(QWidget* card) {
  QList<QWidget*> parts;
  for (QWidget* widget : card->findChildren<QWidget*>()) {
    // Visibility is judged relative to the card, so hidden parts are skipped whatever the state of
    // the window around it.
    if (!widget->isVisibleTo(card) || widget->size().isEmpty()) continue;
    if (qobject_cast<UploadedPictureView*>(widget) || widget->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
    // Only widgets without a visible child are compared. A container encloses its children and
    // would otherwise be reported as lying over them.
    const bool leaf = std::none_of(widget->children().cbegin(), widget->children().cend(), [&](QObject* child) {
      auto* inner = qobject_cast<QWidget*>(child);
      return inner && inner->isVisibleTo(card) && !inner->size().isEmpty();
    });
    if (leaf) parts.append(widget);
  }
  // Brings parts from different parents into the card's coordinates, where their rectangles can be
  // compared.
  const auto box = [&](QWidget* widget) { return QRect(widget->mapTo(card, QPoint()), widget->size()); };
  // Class, object name and, for a label, its text, so that a failure tells which part it is about.
  const auto named = [](QWidget* widget) {
    auto* label = qobject_cast<QLabel*>(widget);
    return QStringLiteral("%1 %2%3").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                                         label ? QStringLiteral(" \"%1\"").arg(label->text()) : QString());
  };
  QStringList faults;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    QWidget* part = parts[i];
    if (!card->rect().contains(box(part))) faults << named(part) + QStringLiteral(" runs out of the card");
    // Starting at i + 1 compares each pair once and never a part with itself.
    for (qsizetype j = i + 1; j < parts.size(); ++j)
      if (box(part).intersects(box(parts[j]))) faults << named(part) + QStringLiteral(" lies over ") + named(parts[j]);
    if (auto* label = qobject_cast<QLabel*>(part)) {
      // A wrapping label is cut when it is lower than its text needs at its present width. A
      // single line is cut when it is narrower than the text or lower than the font: 80 pixels of
      // text in a label 70 wide, for example.
      const bool cut = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                         : label->width() < label->fontMetrics().horizontalAdvance(label->text()) ||
                                               label->height() < label->fontMetrics().height();
      if (cut) faults << named(part) + QStringLiteral(" is cut");
    }
    // The picture's white buttons lie on the shade drawn for them, and no
    // text lies under it.
    if (auto* shade = card->findChild<QWidget*>(QStringLiteral("uploadedShade")); shade && shade->isVisibleTo(card)) {
      // A button must lie wholly within the shade, since white on a bright picture could not be
      // read; for a label, touching it is already a fault.
      if (qobject_cast<QAbstractButton*>(part) && !box(shade).contains(box(part)))
        faults << named(part) + QStringLiteral(" lies off the shade");
      if (qobject_cast<QLabel*>(part) && box(shade).intersects(box(part)))
        faults << named(part) + QStringLiteral(" lies under the shade");
    }
    // Buttons that carry only an icon are left out, as they have no words to cut.
    if (auto* button = qobject_cast<QAbstractButton*>(part); button && !button->text().isEmpty())
      if (button->width() < button->sizeHint().width() || button->height() < button->sizeHint().height())
        faults << named(part) + QStringLiteral(" is narrower than its label");
  }
  // An empty list means the card passed.
  return faults;
}

// Without a picker of its own the field opens the media library over the
// files it was handed (the double's, with the merchant's session).
TEST_F(ImagePickerAndUploaderTest, WithoutAPickerOfItsOwnTheLibraryListsTheHandedFiles) {
  // Has to come before make(), which decides there whether to pass the stub.
  ownPicker_ = false;
  make(AppLocale::en);
  (void)field_->handleImagePick();
  MediaPickerDialog* picker = nullptr;
  // The dialog is opened by a coroutine, so it is polled for; the assignment inside the condition
  // keeps the pointer for the lines below.
  ASSERT_TRUE(waitUntil([&] { return (picker = screen_->window.findChild<MediaPickerDialog*>()) != nullptr; }));
  picker->tabs()->setCurrentIndex(0);
  // Picks the file listings out of everything sent, since the window may ask the platform for
  // other things too.
  const auto listings = [&] {
    QList<fake_platform::Request> sent;
    for (const fake_platform::Request& request : server().requests())
      if (request.method == "GET" && request.path.startsWith(u"/v1/services/files")) sent.append(request);
    return sent;
  };
  ASSERT_TRUE(waitUntil([&] { return !listings().isEmpty(); }));
  // The session header is set only on the fixture's client, so finding it here shows that the
  // listing went through the file service handed to the field.
  EXPECT_EQ(listings().first().header("Authorization"), bearer_);
  auto* cancel = picker->findChild<QAbstractButton*>(QStringLiteral("mediaPickerCancel"));
  ASSERT_NE(cancel, nullptr);
  // pressOnScreen has assertions of its own, which on failure return only from that function; this
  // wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(cancel));
  ASSERT_TRUE(waitUntil([&] { return screen_->window.findChild<MediaPickerDialog*>() == nullptr; }));
  // Cancelling leaves the field as it was, still empty.
  EXPECT_EQ(field_->cardKey(), u"uploader-idle");
}

TEST_F(ImagePickerAndUploaderTest, AnInitialPictureShowsWithoutBeingReported) {
  const QString url = hostUrl() + QStringLiteral("/id/7/400/300");
  ImagePickerAndUploader* field = make(AppLocale::ar, url);
  QSignalSpy uploaded(field, &ImagePickerAndUploader::uploaded);
  // Gives anything still queued the chance to arrive, because the checks below are about signals
  // and messages that must not come.
  test_support::drainEvents();
  EXPECT_EQ(field->cardKey(), QStringLiteral("uploader-uploaded-") + url);
  // The starting picture counts as one change of the holder, yet no uploaded signal goes with it.
  EXPECT_EQ(field->holder().revision(), 1);
  EXPECT_EQ(uploaded.count(), 0);
  EXPECT_TRUE(snacks_.isEmpty());
}

TEST_F(ImagePickerAndUploaderTest, ALibraryPictureChosenTwiceIsReportedTwiceAndRemovalClears) {
  ImagePickerAndUploader* field = make(AppLocale::ar);
  QSignalSpy uploaded(field, &ImagePickerAndUploader::uploaded);
  QSignalSpy cleared(field, &ImagePickerAndUploader::cleared);
  EXPECT_EQ(field->cardKey(), QStringLiteral("uploader-idle"));
  // Set before the tap, because the stub reads it when the field asks for a picture.
  next_ = file(QStringLiteral("uploads/shoe.png"));
  // A tap on the empty card opens the library in the default folder.
  QTest::mouseClick(field->card(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 1; }));
  // The field was given no folder in its options, so this is its own default.
  EXPECT_EQ(pickerFolders_, QStringList{QStringLiteral("uploads")});
  // The field passes its ratio on to the picker.
  EXPECT_EQ(pickerOptions_.front().aspectRatio, 2.0);
  EXPECT_FALSE(pickerOptions_.front().allowMultiSelect);
  EXPECT_EQ(uploaded.at(0).at(0).toString(), next_->url());
  EXPECT_EQ(field->cardKey(), QStringLiteral("uploader-uploaded-") + next_->url());
  // The same picture again through Replace: reported again.
  press("uploaderReplace");
  // The address is the same as before, so a field that reported only changes would stop at a count
  // of 1.
  ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 2; }));
  // Waited for separately: the snack bars are queued and may appear after the signal.
  ASSERT_TRUE(waitUntil([&] { return snacks_.size() >= 2; }));
  EXPECT_EQ(snacks_.mid(0, 2), (QStringList{QStringLiteral("تم الرفع بنجاح"), QStringLiteral("تم الرفع بنجاح")}));
  // Nothing went up: the picture is already in the storage.
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/services/storage/upload")).isEmpty());

  press("uploaderRemove");
  ASSERT_TRUE(waitUntil([&] { return cleared.count() == 1; }));
  EXPECT_EQ(field->cardKey(), QStringLiteral("uploader-idle"));
  // Two messages came from the two choices, so the removal's own is the third.
  ASSERT_TRUE(waitUntil([&] { return snacks_.size() == 3; }));
  EXPECT_EQ(snacks_.last(), QStringLiteral("تم الغاء الرفع"));
}

TEST_F(ImagePickerAndUploaderTest, AFileThatIsNoPictureWarnsAndChangesNothing) {
  const QString url = hostUrl() + QStringLiteral("/id/7/400/300");
  ImagePickerAndUploader* field = make(AppLocale::ar, url);
  QSignalSpy uploaded(field, &ImagePickerAndUploader::uploaded);
  // Path and name are all this object carries, so the refusal rests on those and not on the file's
  // contents.
  next_ = file(QStringLiteral("uploads/notes.pdf"));
  press("uploaderReplace");
  ASSERT_TRUE(waitUntil([&] { return !snacks_.isEmpty(); }));
  EXPECT_EQ(snacks_.last(), QStringLiteral("الملف المحدد ليس صورة"));
  // The earlier picture stays in place; a wrong choice does not empty the field.
  EXPECT_EQ(field->cardKey(), QStringLiteral("uploader-uploaded-") + url);
  EXPECT_EQ(uploaded.count(), 0);
}

// A failed upload's snack bar does not lie over the failure card that says
// the same: a field low on a scrolling page is scrolled up clear of it, when
// the message shows at once and when it waits behind another one.
TEST_F(ImagePickerAndUploaderTest, TheFailureSnackBarLeavesTheFailureCardInSight) {
  for (const bool behindAnother : {false, true}) {
    SCOPED_TRACE(behindAnother ? "behind another message" : "shown at once");
    // With 560 above and again below, the page is at least 1120 high in a window of 844, so the
    // field starts low and the page can scroll.
    spaceAbove_ = 560;
    ImagePickerAndUploader* field = make(AppLocale::fr);
    test_support::drainEvents();
    SnackBarQueue& queue = SnackBarQueue::instance();
    // Removes what the first round left in the shared queue, so that the second starts from an
    // empty one.
    queue.clear();
    // Stays null in the first round, where the comparison further down then accepts any current
    // snack bar.
    SnackBarView* before = nullptr;
    if (behindAnother) {
      SnackbarContextX::showInfoSnackBar(field, QStringLiteral("Un autre message"));
      before = queue.current();
      ASSERT_TRUE(before);
    }
    // These bytes are refused as no picture, which is a quick way to the failure card.
    field->holder().uploadImageByte(QByteArrayLiteral("not a picture"));
    ASSERT_TRUE(waitUntil([&] { return field->cardKey().startsWith(QStringLiteral("uploader-error-")); }));
    if (behindAnother) {
      // The failure's message must be waiting behind the first one; otherwise the second round
      // would only repeat the first.
      ASSERT_EQ(queue.current(), before);
      // Closing the message on show lets the waiting one come up.
      queue.close(before->item().id);
    }
    SnackBarView* snack = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (snack = queue.current()) != nullptr && snack != before; }));
    // The place where the snack bar will come to rest, not where it is now, since it may still be
    // moving in.
    const QRect rest(snack->parentWidget()->mapTo(&screen_->window, snack->restingRect().topLeft()),
                     snack->restingRect().size());
    // A function and not a stored value, because the page scrolls and the card grows between two
    // polls.
    const auto card = [&] { return QRect(field->mapTo(&screen_->window, QPoint()), field->size()); };
    // The card grows into its size as the snack bar comes in.
    EXPECT_TRUE(waitUntil([&] { return !card().intersects(rest) && screen_->window.rect().contains(card()); }))
        << card().bottom() << " " << rest.top();
    // Saved in one round only; both would write to the same name.
    if (!behindAnother)
      test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("image_field_failure_snack_fr"));
  }
}

TEST_F(ImagePickerAndUploaderTest, WithoutAStoreTheEditorDoesNotOpen) {
  // The last argument is an empty store id. The picture is there, so only the store can keep the
  // editor from opening.
  ImagePickerAndUploader* field = make(AppLocale::en, hostUrl() + QStringLiteral("/id/7/400/300"), QString());
  press("uploaderEdit");
  ASSERT_TRUE(waitUntil([&] { return !snacks_.isEmpty(); }));
  // The message is what the wait above ends on, and by then a page would have been looked up in
  // vain.
  EXPECT_EQ(snacks_.last(), QStringLiteral("Store not found"));
  EXPECT_EQ(screen_->window.findChild<ImageEditorPage*>(), nullptr);
  (void)field;
}

TEST_F(ImagePickerAndUploaderTest, APickInTheEditorAddsALayerAndAnEditIsUploadedAsTheNewPicture) {
  const QString url = hostUrl() + QStringLiteral("/id/7/400/300");
  ImagePickerAndUploader* field = make(AppLocale::en, url);
  QSignalSpy uploaded(field, &ImagePickerAndUploader::uploaded);
  press("uploaderEdit");
  ImageEditorPage* page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    page = screen_->window.findChild<ImageEditorPage*>();
    // The page exists before its picture does, so both conditions are polled.
    return page && !page->loading();
  }));
  // The editor's picture action: the library picture lands on the picture being edited.
  // The double draws a picture at every stored AI address.
  next_ = file(QStringLiteral("ai/shoe.png"));
  // Passing the page sends the choice to the editor as a layer; without it, the same call would
  // replace the field's picture.
  field->handleImagePick(page);
  ASSERT_TRUE(waitUntil([&] { return page->model()->document().layers.size() == 1; }));
  EXPECT_EQ(page->model()->document().layers.front().kind, LayerKind::view);
  // The layer's starting width is 200, whatever the size of the picture itself.
  EXPECT_EQ(page->model()->document().layers.front().view.size.width(), 200);
  // Choosing a layer must not touch the field: same card and no signal until the editor is done.
  EXPECT_EQ(field->cardKey(), QStringLiteral("uploader-uploaded-") + url);
  EXPECT_EQ(uploaded.count(), 0);

  // Done: the edited picture goes up without a folder and becomes the field's.
  page->done();
  // The signal comes after the upload has been answered, so the request read next is complete.
  ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 1; }));
  const auto upload = server().lastRequest("POST", QStringLiteral("/v1/services/storage/upload"));
  ASSERT_TRUE(upload);
  EXPECT_TRUE(upload->body.contains("filename=\"image.png\""));
  // The edited picture is stored as a new file, and its address replaces the old one on the card.
  EXPECT_NE(uploaded.at(0).at(0).toString(), url);
  EXPECT_EQ(field->cardKey(), QStringLiteral("uploader-uploaded-") + uploaded.at(0).at(0).toString());
}

TEST_F(ImagePickerAndUploaderTest, TwoDroppedPicturesUploadOneIntoTheFieldsFolder) {
  ImagePickerAndUploader* field = make(AppLocale::ar);
  QSignalSpy uploaded(field, &ImagePickerAndUploader::uploaded);
  QTemporaryDir folder;
  QMimeData drag;
  QList<QUrl> urls;
  for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue)}) {
    // QColor::name() gives "#ff0000" for red; without its first character that makes the file
    // ff0000.png.
    const QString path = folder.filePath(colour.name().mid(1) + QStringLiteral(".png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed at the end of each round, so its bytes are on disk before the drop reads
    // them.
    file.write(test_support::pngBytes(colour, {16, 16}));
    urls << QUrl::fromLocalFile(path);
  }
  drag.setUrls(urls);
  QWidget* zone = field->dropZone();
  const QPoint at = zone->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &enter);
  // Qt delivers a drop only to a widget that accepted the drag, so the test sends the two events
  // in that order too.
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &drop);
  ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 1; }));
  const auto sent = server().requests("POST", QStringLiteral("/v1/services/files"));
  // The field holds one picture, so of the two files dropped only one may be sent.
  ASSERT_EQ(sent.size(), 1);
  const auto parts = fake_platform::parseMultipart(sent.front());
  ASSERT_TRUE(parts);
  QHash<QString, QByteArray> fields;
  for (const auto& part : *parts) fields.insert(part.name, part.body);
  // A dropped picture goes to the files address with the field's folder, unlike the editor's
  // result, which goes to the storage upload address.
  EXPECT_EQ(fields.value(QStringLiteral("folder")), "uploads");
  EXPECT_EQ(field->cardKey(), QStringLiteral("uploader-uploaded-") + uploaded.at(0).at(0).toString());
}

// The picture inside an upload request's body, its PNG cut out whole.
QImage fieldUploadedPng(const QByteArray& body) {
  const qsizetype from = body.indexOf("\x89PNG");
  // The final chunk of a PNG: its name and the four checksum bytes after it. The length is given,
  // so the text is taken byte for byte.
  const QByteArray end("IEND\xae\x42\x60\x82", 8);
  const qsizetype to = body.lastIndexOf(end);
  // Covers a body without a start and one without an end, since indexOf gives -1 for both; the
  // caller then gets a null image.
  if (from < 0 || to < from) return {};
  // The end marker is part of the cut: with the start at 100 and the marker at 500, 500 + 8 - 100
  // = 408 bytes are read.
  return QImage::fromData(body.mid(from, to + end.size() - from), "PNG");
}

// Stored files as phones, cameras and mistakes make them, shown by the field
// from their addresses: a picture stands upright at its size, opens upright
// in the editor, and Done uploads it upright; bytes that are no picture show
// the decoder's text, not a broken picture alone.
TEST_F(ImagePickerAndUploaderTest, StoredFilesShowUprightEditUprightOrTellTheyAreNoPicture) {
  for (const test_support::PictureFileCase& c : test_support::pictureFileCases()) {
    SCOPED_TRACE(c.name);
    // Put into the storage as it is, so the field meets the file's own bytes and not a version
    // that has already been turned upright.
    const QString url = test_support::runTask(
        storage_->uploadBytes(c.bytes, QString::fromLatin1(c.name), QStringLiteral("uploads")));
    ImagePickerAndUploader* field = make(AppLocale::en, url);
    UploadedPictureView* picture = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      picture = field->findChild<UploadedPictureView*>();
      // Shown and failed both end the wait, so a wrong outcome is reported at once by the checks
      // below and not by a time-out.
      return picture && picture->status() != UploadedPictureView::Status::loading;
    }));
    QApplication::processEvents();
    auto* note = picture->findChild<QLabel*>(QStringLiteral("uploadedPictureUnreadable"));
    ASSERT_NE(note, nullptr);
    // A case without a valid size is one whose bytes are no picture. It ends at the continue, as
    // there is nothing to edit.
    if (!c.shown.isValid()) {
      EXPECT_EQ(picture->status(), UploadedPictureView::Status::failed);
      EXPECT_TRUE(note->isVisible());
      // The text comes from the same function the decoder side offers, so the wording is not
      // repeated here.
      EXPECT_EQ(note->text(), pictureUnreadableText());
      test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("image_field_unreadable_en"));
      continue;
    }
    ASSERT_EQ(picture->status(), UploadedPictureView::Status::shown);
    EXPECT_FALSE(note->isVisible());
    // Upright: the box drawn has the picture's upright proportions.
    const QSize box = picture->pictureBox().size();
    // Only the orientation is compared, because the box is scaled to the card: a 300 × 600 picture
    // must be drawn higher than it is wide.
    EXPECT_EQ(box.width() > box.height(), c.shown.width() > c.shown.height()) << box.width() << "x" << box.height();

    // Edit as shown on top (labelled, or an icon over a narrow picture), once
    // the field's cross-fade from its first card has ended.
    QAbstractButton* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      for (QAbstractButton* button : field->findChildren<QAbstractButton*>(QStringLiteral("uploaderEdit")))
        if (button->isVisible() && screen_->window.childAt(test_support::windowPoint(button)) == button) edit = button;
      return edit != nullptr;
    }));
    test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("image_field_") + QString::fromLatin1(c.name));
    // Goes through the window like a real click, so a button covered by something else would not
    // receive it.
    test_support::clickThroughWindow(edit);
    ImageEditorPage* page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      page = screen_->window.findChild<ImageEditorPage*>();
      return page && !page->loading();
    }));
    const QSize opened = page->model()->document().picture->size();
    EXPECT_EQ(opened, c.shown);
    // The platform's record grows with each picture of the loop, so the test counts from here and
    // does not expect a fixed number.
    const qsizetype before = server().requests("POST", QStringLiteral("/v1/services/storage/upload")).size();
    auto* done = page->findChild<QPushButton*>(QStringLiteral("imageEditorDone"));
    ASSERT_NE(done, nullptr);
    test_support::clickThroughWindow(done);
    ASSERT_TRUE(waitUntil([&] {
      return server().requests("POST", QStringLiteral("/v1/services/storage/upload")).size() == before + 1;
    }));
    // The picture is read back from what was sent, which is the only copy that shows how the
    // editor saved it.
    const QImage sent = fieldUploadedPng(server().lastRequest("POST", QStringLiteral("/v1/services/storage/upload"))->body);
    EXPECT_EQ(sent.size(), c.shown);
    // An empty text means the four quarters have the colours they should. The size alone would not
    // notice a picture turned by half a circle.
    EXPECT_EQ(test_support::quartersMismatch(sent, c.quarters), QString());
    // The page closes after the upload; it must be gone before the next round replaces the window.
    ASSERT_TRUE(waitUntil([&] { return screen_->window.findChild<ImageEditorPage*>() == nullptr; }));
  }
}

// Every card of the field (empty, uploading, the picture, the failure) in
// the shapes the forms give it (a wide logo card, a square one, a portrait
// one, the small store icon field) in the three languages: each is as tall
// as the field's aspect ratio gives, whatever it shows, nothing lies over
// anything (the uploading card's cancel over the logo included) and no label
// is cut.
TEST_F(ImagePickerAndUploaderTest, EveryCardTakesTheFieldsShapeAndFitsInside) {
  // Ratio, maximum width, maximum height, field width. A ratio of 3 is three times as wide as
  // high, and 0.75 is higher than wide.
  const Shape shapes[] = {{"wide", 3, 300, 200, 340},
                          {"square", 1, std::nullopt, std::nullopt, 300},
                          {"portrait", 0.75, std::nullopt, std::nullopt, 240},
                          {"icon", 1, 100, 200, 150}};
  // A picture twice as high as wide, so it does not match the ratio of any of the shapes.
  const QString portrait = hostUrl() + QStringLiteral("/id/65/300/600");
  // A stored file whose bytes are no picture.
  const QString note = test_support::runTask(
      storage_->uploadBytes(QByteArrayLiteral("This is a note, not a picture.\n"), QStringLiteral("note.png"), QStringLiteral("uploads")));
  // From here on an upload to this address gets no answer, which holds the uploading card in place
  // while it is measured. The note above was stored before that.
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"), fake_platform::Override::hold());
  for (const Shape& shape : shapes) {
    shape_ = shape;
    for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
      // Four shapes, three languages and five states make sixty fields, each in a window of its
      // own.
      for (const char* state : {"idle", "uploading", "uploaded", "unreadable", "error"}) {
        const QString name = QStringLiteral("image_field_%1_%2_%3")
                                 .arg(QString::fromLatin1(shape.name), QString::fromLatin1(state),
                                      languageCode(locale));
        SCOPED_TRACE(name.toStdString());
        const bool uploaded = std::string_view(state) == "uploaded";
        const bool unreadable = std::string_view(state) == "unreadable";
        // Only the two states that show a stored file start with an address; the others begin
        // empty.
        ImagePickerAndUploader* field = make(locale, uploaded     ? std::optional<QString>(portrait)
                                                     : unreadable ? std::optional<QString>(note)
                                                                  : std::nullopt);
        // A real picture is needed here: it passes the check and is sent, and then waits. The
        // bytes on the next line do not get that far.
        if (std::string_view(state) == "uploading") field->holder().uploadImageByte(test_support::pngBytes(Qt::red, {16, 16}));
        if (std::string_view(state) == "error") field->holder().uploadImageByte(QByteArrayLiteral("not a picture"));
        // Compared as a beginning, because the failure's key goes on after the dash.
        const QString key = std::string_view(state) == "idle"        ? QStringLiteral("uploader-idle")
                            : std::string_view(state) == "uploading" ? QStringLiteral("uploader-uploading")
                            : uploaded                               ? QStringLiteral("uploader-uploaded-") + portrait
                            : unreadable                             ? QStringLiteral("uploader-uploaded-") + note
                                                                     : QStringLiteral("uploader-error-");
        ASSERT_TRUE(waitUntil([&] {
          // The card key changes as soon as the address is set, before the picture has arrived.
          // For the two states with an address the picture's own status is therefore awaited as
          // well.
          if (!field->cardKey().startsWith(key)) return false;
          auto* picture = field->findChild<UploadedPictureView*>();
          if (uploaded) return picture && picture->status() == UploadedPictureView::Status::shown;
          if (unreadable) return picture && picture->status() == UploadedPictureView::Status::failed;
          return true;
        }));
        // Lets the layout settle before anything is measured.
        test_support::drainEvents();
        QWidget* card = field->card();
        ASSERT_NE(card, nullptr);
        // Worked out from the card's real width, which the maximum width may have made smaller
        // than the field. The result depends on the ratio and not on the state, so all five cards
        // of a shape must be equally high.
        const std::optional<int> height = uploaderCardHeight(card->width(), shape.aspectRatio);
        ASSERT_TRUE(height);
        EXPECT_EQ(card->height(), *height) << card->width() << " wide";
        const QStringList faults = imageFieldCardFaults(card);
        // The faults are printed one to a line, so one run shows all that is wrong with a card.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        test_support::keepScreenshot(screen_->window.grab().toImage(), name);
      }
    }
  }
}

// An upload the platform keeps waiting: the uploading card's cancel ends it
// and the field is empty again; left alone, it ends once the stall time-out
// has passed on the clock, and the failure card tells it.
TEST_F(ImagePickerAndUploaderTest, AStalledUploadCancelsOrEndsWithTheTimeOut) {
  // Made before the field, so the upload's time-out is counted on this clock and no real waiting
  // is needed.
  timing::TestClock clock;
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"), fake_platform::Override::hold());
  ImagePickerAndUploader* field = make(AppLocale::en);
  // Counts anew on each call, because the requests arrive while the test is polling.
  const auto posts = [&] { return server().requests("POST", QStringLiteral("/v1/services/storage/upload")).size(); };
  field->holder().uploadImageByte(test_support::pngBytes(Qt::red, {16, 16}));
  // The request has reached the platform and the card shows it, so the cancel below interrupts an
  // upload that is really under way.
  ASSERT_TRUE(waitUntil([&] { return posts() == 1 && field->cardKey() == QStringLiteral("uploader-uploading"); }));
  QWidget* cancel = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    cancel = field->findChild<QWidget*>(QStringLiteral("uploaderCancel"));
    // Visible is not enough: the button must be the topmost widget at its point, or the click
    // would land on something else.
    return cancel && cancel->isVisible() && screen_->window.childAt(test_support::windowPoint(cancel)) == cancel;
  }));
  test_support::clickThroughWindow(cancel);
  ASSERT_TRUE(waitUntil([&] { return field->cardKey() == QStringLiteral("uploader-idle"); }));

  // The field takes a new upload after a cancelled one; this is the second request the platform
  // sees.
  field->holder().uploadImageByte(test_support::pngBytes(Qt::blue, {16, 16}));
  // The count runs from the last bytes sent.
  ASSERT_TRUE(waitUntil([&] {
    return posts() == 2 && field->holder().state().kind() == UploaderState::Kind::uploading &&
           field->holder().state().progress() == 1.0;
  }));
  // Exactly the service's own limit and not a copied number, so a change of the limit needs no
  // change here.
  clock.advance(quelva::kUploadStallTimeout);
  ASSERT_TRUE(waitUntil([&] { return field->holder().state().kind() == UploaderState::Kind::error; }));
  // The text comes from the upload itself and is not translated here.
  EXPECT_EQ(field->holder().state().message(), "Connection timeout. Please check your internet connection.");
  ASSERT_TRUE(waitUntil([&] {
    auto* message = field->findChild<QLabel*>(QStringLiteral("uploaderErrorMessage"));
    // The whole message is in the tooltip, which holds it even where the label has no room for all
    // of it.
    return message && message->isVisible() && message->toolTip() == field->holder().state().message();
  }));
}

}  // namespace
}  // namespace ravureda
