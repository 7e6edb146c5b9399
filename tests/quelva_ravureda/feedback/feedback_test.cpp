/*
 * Drives the feedback feature from its pure helpers (title, request body) up to the dialog and the
 * screenshot wrapper, against a platform test double. The fixture wires real client, repository
 * and storage objects into a set of callbacks, with a scripted image editor and file picker in
 * place of the interactive ones. Tests act on a dialog, wait until its holder is idle, then read
 * back the recorded requests, the create outcomes and the snack bar texts. Time is simulated, so
 * upload names are predictable, and snack bars and delayed replies move only when a test advances
 * the clock.
 */
#include "quelva/core/http_client.h"
#include "quelva/feedbacks/feedback_repository.h"
#include "quelva/files/storage_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/feedback/feedback_bloc.h"
#include "quelva_ravureda/src/feedback/feedback_dialog.h"
#include "quelva_ravureda/src/feedback/screenshot_feedback_wrapper.h"
#include "quelva_ravureda/src/settings/settings_state.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/png_bytes.h"
#include "timing/test_clock.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

// Equal arguments have to give equal bytes: tests compare a stored picture with a freshly made
// one, such as pngOf(Qt::blue).
QByteArray pngOf(QColor color, QSize size = {40, 30}) { return test_support::pngBytes(color, size); }

// One input of the title generator with its expected title; the name becomes the suffix of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct TitleRow {
  const char* name;
  QString text;
  QString expected;
};

class GenerateFeedbackTitle : public ::testing::TestWithParam<TitleRow> {};

TEST_P(GenerateFeedbackTitle, CutsJoinsAndFallsBack) {
  EXPECT_EQ(generateFeedbackTitle(GetParam().text), GetParam().expected);
}

// The limit is 50 characters before the dots: 60 letters give 50 plus "...", 53 in all, while
// exactly 50 stay untouched. A line break inside the text turns into one space, and text made only
// of line breaks gets the same fallback title as empty text.
INSTANTIATE_TEST_SUITE_P(
    Texts, GenerateFeedbackTitle,
    ::testing::Values(TitleRow{"empty", {}, QStringLiteral("ملاحظات المستخدم")},
                      TitleRow{"sixtyCharacters", QString(60, u'a'), QString(50, u'a') + QStringLiteral("...")},
                      TitleRow{"fiftyStayWhole", QString(50, u'b'), QString(50, u'b')},
                      TitleRow{"twoLines", QStringLiteral("first\nsecond"), QStringLiteral("first second")},
                      TitleRow{"onlyLineBreaks", QStringLiteral("\n\n"), QStringLiteral("ملاحظات المستخدم")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeedbackCreateBody, HoldsTheKeysInOrderWithTheScreenshotFirst) {
  // Single digits and 25 milliseconds are chosen to show zero padding: the expected text has 03,
  // 05, 09 and .025. A millisecond part written without padding would read .25, a different time.
  const quelva::DateTime now = quelva::DateTime::local(2026, 3, 5, 9, 7, 1, 25);
  const quelva::Json device = feedbackDeviceInfo(QSizeF(1280, 800), now);
  // Whole lengths keep one decimal, so 1280 is written 1280.0, while 1280.5 gets no further digit.
  EXPECT_EQ(device.value(QStringLiteral("screen_size")).toString(), u"1280.0x800.0");
  EXPECT_EQ(device.value(QStringLiteral("timestamp")).toString(), u"2026-03-05T09:07:01.025");
  EXPECT_EQ(formatLogicalLength(1280.5), u"1280.5");

  // The blanks and the line break around the text must be gone from both details and title. The
  // two attachments and the screenshot are kept apart in the draft and merged only in the body.
  const FeedbackDraft draft{QStringLiteral("  The list does not load\n"),
                            {QStringLiteral("http://s/a.png"), QStringLiteral("http://s/b.pdf")},
                            QStringLiteral("http://s/shot.png")};
  const quelva::Json body = feedbackCreateBody(draft, device, QStringLiteral("u1"), now);
  // Comparing string lists also compares their order, so a key that moves fails here even when its
  // value is right.
  EXPECT_EQ(body.keys(), (QStringList{"id", "title", "details", "tags", "attachments", "priority", "metadata",
                                      "appVersion"}));
  // The key list above already shows that id and appVersion are present, so these two lines check
  // for an explicit null and not for a key left out.
  EXPECT_TRUE(body.value(QStringLiteral("id")).isNull());
  EXPECT_TRUE(body.value(QStringLiteral("appVersion")).isNull());
  EXPECT_EQ(body.value(QStringLiteral("details")).toString(), u"The list does not load");
  EXPECT_EQ(body.value(QStringLiteral("title")).toString(), u"The list does not load");
  EXPECT_EQ(body.value(QStringLiteral("tags")), quelva::Json::parse(QByteArray(R"(["app_feedback","user_report","screenshot"])")));
  EXPECT_EQ(body.value(QStringLiteral("attachments")),
            quelva::Json::parse(QByteArray(R"(["http://s/shot.png","http://s/a.png","http://s/b.pdf"])")));
  EXPECT_EQ(body.value(QStringLiteral("priority")).toString(), u"medium");
  const quelva::Json metadata = body.value(QStringLiteral("metadata"));
  EXPECT_EQ(metadata.keys(), (QStringList{"source", "device_info", "user_id", "submission_time", "app_version",
                                          "has_screenshot", "attachment_count"}));
  EXPECT_EQ(metadata.value(QStringLiteral("user_id")).toString(), u"u1");
  EXPECT_EQ(metadata.value(QStringLiteral("submission_time")).toString(), u"2026-03-05T09:07:01.025");
  EXPECT_EQ(metadata.value(QStringLiteral("app_version")).toString(), u"1.15.7");
  EXPECT_TRUE(metadata.value(QStringLiteral("has_screenshot")).toBool());
  // The screenshot is not counted: the attachments array holds three addresses, but the count
  // covers just the two files of the draft.
  EXPECT_EQ(metadata.value(QStringLiteral("attachment_count")).toInt(), 2);

  // With no user the user_id is null, and with no screenshot address has_screenshot is false.
  const quelva::Json anonymous = feedbackCreateBody({QStringLiteral("text"), {}, std::nullopt}, device, std::nullopt, now);
  EXPECT_TRUE(anonymous.value(QStringLiteral("metadata")).value(QStringLiteral("user_id")).isNull());
  EXPECT_FALSE(anonymous.value(QStringLiteral("metadata")).value(QStringLiteral("has_screenshot")).toBool());
}

// A window and services over the platform test double; the image editor is
// a stand-in that gives back a fixed picture, the file picker fixed addresses.
class FeedbackTest : public test_support::FakePlatformTest {
 protected:
  // The base goes first because the server and its address are used right after it. The client
  // must exist before the repository and the storage service, which are both built on it.
  void SetUp() override {
    FakePlatformTest::SetUp();
    // Adds an empty collection only when the double has none, so feedback it already holds is not
    // replaced.
    if (!server().hasCollection(QStringLiteral("feedbacks")))
      server().setCollection(QStringLiteral("feedbacks"), fake_platform::Json::array());
    client = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client->setHeader("Authorization", sampleMerchantBearer());
    repository = std::make_unique<quelva::FeedbackRepository>(*client);
    storage = std::make_unique<quelva::StorageService>(*client);
    // The queue is one instance for the whole process. It is cleared here and again in TearDown so
    // that bars from one test are not counted in the next.
    SnackBarQueue::instance().clear();
    // This instant shows up again in the upload name feedback_screenshot_1700000000000.png; change
    // both together.
    clock.setWallTime(timing::WallTime(std::chrono::milliseconds(1700000000000)));
    window.resize(900, 760);
    window.show();

    // The callbacks capture the fixture and read its members when they are called, so a test can
    // change what the editor or the picker gives after a dialog has been opened.
    services.uploadBytes = [this](QByteArray bytes, QString name, QString folder, quelva::CancelToken token) {
      quelva::StorageService::UploadOptions options;
      options.cancelToken = std::move(token);
      return storage->uploadBytes(std::move(bytes), std::move(name), std::move(folder), std::move(options));
    };
    // Notes how the request ended and passes the error on, so the caller still sees the failure.
    // Only an HttpError is noted; another exception leaves without an entry. "created" is added
    // once the awaited call has returned.
    services.createFeedback = [this](quelva::Json body, quelva::CancelToken token) -> QCoro::Task<void> {
      try {
        co_await createFeedback(*repository, std::move(body), std::move(token));
      } catch (const quelva::HttpError& error) {
        createOutcomes.emplace_back(error.kind() == quelva::HttpError::Kind::cancel ? "cancelled" : "failed");
        throw;
      }
      createOutcomes.emplace_back("created");
    };
    services.currentUserId = [] { return std::optional<QString>(QStringLiteral("u1")); };
    services.download = [this](QString url, quelva::CancelToken token) -> QCoro::Task<QByteArray> {
      co_return (co_await client->get(url, {}, std::move(token))).body();
    };
    services.editImage = [this](QWidget*, QByteArray) -> QCoro::Task<std::optional<QByteArray>> {
      // Counts each opening of the editor, including one that ends without a picture.
      ++edits;
      // A copy: QCoro moves from an lvalue given to co_return.
      std::optional<QByteArray> result = editedPicture;
      co_return result;
    };
    services.pickAttachments = [this](QWidget*, quelva::CancelToken) -> QCoro::Task<QStringList> {
      // A plain runtime_error, not an HttpError: it stands for a fault of the program, for which
      // the user gets a general text and not this message.
      if (pickFails) throw std::runtime_error("no file chooser");
      QStringList result = picked;
      co_return result;
    };
  }
  void TearDown() override {
    SnackBarQueue::instance().clear();
    FakePlatformTest::TearDown();
  }

  // A holder and its dialog over the window, as the wrapper opens them; the
  // holder goes with the dialog.
  struct Opened {
    // Guarded pointers turn null when their object is deleted, so a test can still ask about a
    // dialog that has closed and gone. Check for null before using one after a submit.
    QPointer<FeedbackBloc> bloc;
    QPointer<FeedbackDialog> dialog;
  };
  // The holder is made first because the dialog is built on it, then handed to the dialog as a
  // child, so deleting the dialog deletes both. The fixed size of 900 by 736 reaches the request
  // as screen_size "900.0x736.0".
  Opened open(std::optional<QByteArray> screenshot = std::nullopt) {
    auto* bloc = new FeedbackBloc(std::move(screenshot), services, [] { return QSizeF(900, 736); });
    auto* dialog = new FeedbackDialog(&window, *bloc);
    bloc->setParent(dialog);
    return {bloc, dialog};
  }
  // With a screenshot, a picture and a file attached, once the picture's
  // thumbnail has arrived from the double (the file has none).
  Opened openFilled() {
    // The picture is really uploaded, so its address can be fetched for the thumbnail; the second
    // address is just text that names no stored file.
    picked = {upload(pngOf(Qt::magenta), QStringLiteral("photo.jpg")), QStringLiteral("http://files/invoice.pdf")};
    window.resize(760, 760);
    const Opened opened = open(pngOf(QColor(0x18, 0xAC, 0x18), {320, 200}));
    opened.dialog->addFiles();
    settle(opened.bloc);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns something.
    EXPECT_TRUE(waitUntil([&] { return opened.bloc->state().thumbnails.size() == 1; }));
    return opened;
  }
  // Until the holder has handled every action (or has gone with its dialog).
  static void settle(const QPointer<FeedbackBloc>& bloc) {
    ASSERT_TRUE(waitUntil([&] { return bloc.isNull() || !bloc->isBusy(); }));
  }
  // Counts the requests that reached the double, whatever the answer was; one answered with 503 or
  // cancelled by the client counts as well.
  [[nodiscard]] int feedbackPosts() {
    int count = 0;
    for (const auto& request : server().requests())
      if (request.method == "POST" && request.path == u"/v1/feedbacks") ++count;
    return count;
  }

  // Gives a default Json when no feedback was posted, so the checks on its values then fail
  // without reading a missing request.
  [[nodiscard]] quelva::Json lastFeedbackBody() {
    const auto request = server().lastRequest("POST", QStringLiteral("/v1/feedbacks"));
    return request ? quelva::Json::parse(request->body) : quelva::Json();
  }
  // The address of an uploaded file of the double.
  QString upload(const QByteArray& bytes, const QString& name) {
    return runTask(storage->uploadBytes(bytes, name, QStringLiteral("feedback_attachments")));
  }
  QStringList snackTexts;
  // Must be called before the action under test, since earlier bars are not recorded. The window
  // is the context object, so the connection ends with it even though the queue lives on.
  void recordSnackBars() {
    QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &window, [this](SnackBarView* view) {
      const auto labels = view->findChildren<QLabel*>(QStringLiteral("snackBarText"));
      // A bar without a text label still adds an empty entry, so the number of entries stays the
      // number of bars shown.
      snackTexts << (labels.isEmpty() ? QString() : labels.first()->text());
    });
  }

  // Snack bars keep their real durations: the test clock moves them on, a
  // second at a time, until `count` have been shown.
  void showSnackBars(qsizetype count) {
    // Gives up after 120 simulated seconds when fewer bars appear, so callers check the size of
    // the list before they index into it.
    for (int second = 0; second < 120 && snackTexts.size() < count; ++second) clock.advance(1s);
  }

  // Declared ahead of the window and the services, so it is destroyed after them.
  timing::TestClock clock;
  QWidget window;
  std::unique_ptr<quelva::HttpClient> client;
  std::unique_ptr<quelva::FeedbackRepository> repository;
  std::unique_ptr<quelva::StorageService> storage;
  FeedbackServices services;
  // What the scripted editor gives back; reset it to play a user who leaves the editor without
  // saving.
  std::optional<QByteArray> editedPicture = pngOf(Qt::red);
  QStringList picked;
  // How each create request ended, in order.
  std::vector<std::string> createOutcomes;
  bool pickFails = false;
  int edits = 0;
};

// Follows one report through the whole chain: the file is picked, the screenshot uploaded, the
// create request sent, the dialog closed. The picked address goes into the request as it is.
TEST_F(FeedbackTest, ASubmissionUploadsTheScreenshotThenCreatesTheFeedback) {
  recordSnackBars();
  picked = {QStringLiteral("http://files/a.pdf")};
  const Opened opened = open(pngOf(Qt::blue));
  opened.dialog->addFiles();
  settle(opened.bloc);
  opened.dialog->descriptionField()->setPlainText(QStringLiteral("Orders do not refresh"));
  opened.dialog->submit();
  settle(opened.bloc);
  // Both ends are accepted, because a closed dialog may or may not have been deleted by the time
  // the holder is idle.
  EXPECT_TRUE(opened.dialog.isNull() || opened.dialog->isClosed());

  const auto upload = server().lastRequest("POST", QStringLiteral("/v1/services/storage/upload"));
  ASSERT_TRUE(upload.has_value());
  // Checks the raw multipart body: the folder is a form field of its own, with an empty line
  // between its header and its value.
  EXPECT_TRUE(upload->body.contains("name=\"folder\"\r\n\r\nfeedback_screenshots\r\n"));
  EXPECT_TRUE(upload->body.contains("filename=\"feedback_screenshot_1700000000000.png\""));
  EXPECT_TRUE(upload->body.contains("Content-Type: image/png"));

  const quelva::Json body = lastFeedbackBody();
  EXPECT_EQ(body.value(QStringLiteral("details")).toString(), u"Orders do not refresh");
  const quelva::Json attachments = body.value(QStringLiteral("attachments"));
  ASSERT_EQ(attachments.size(), 2);
  // The screenshot's address comes before the picked file, although the file was added to the
  // dialog first.
  EXPECT_TRUE(attachments.at(0).toString().endsWith(u"/feedback_screenshot_1700000000000.png"));
  EXPECT_EQ(attachments.at(1).toString(), u"http://files/a.pdf");
  EXPECT_TRUE(body.value(QStringLiteral("metadata")).value(QStringLiteral("has_screenshot")).toBool());
  EXPECT_EQ(body.value(QStringLiteral("metadata")).value(QStringLiteral("device_info")).value(QStringLiteral("screen_size")).toString(),
            u"900.0x736.0");
  // The screenshot is stored where its address says.
  EXPECT_EQ(runTask(client->get(attachments.at(0).toString())).body(), pngOf(Qt::blue));
  // Loading first; the thanks only once it has left.
  showSnackBars(2);
  ASSERT_EQ(snackTexts.size(), 2);
  EXPECT_EQ(snackTexts.at(0), u"جارٍ إرسال الملاحظات...");
  EXPECT_EQ(snackTexts.at(1), u"شكراً لك على ملاحظاتك! سنقوم بمراجعتها قريباً.") << snackTexts.at(1).toStdString();
}

// Calls the sending function directly, without a dialog. A lost screenshot must not cost the user
// the report: the create request still goes out with no attachments and has_screenshot false,
// while the screenshot tag stays.
TEST_F(FeedbackTest, AFailedScreenshotUploadSendsTheFeedbackWithoutIt) {
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"),
                         fake_platform::Override::reply(500, fake_platform::Json::object()));
  runTask(sendFeedback(services, QStringLiteral("Something is off here"), {}, pngOf(Qt::blue), QSizeF(10, 10),
                       quelva::CancelToken()));
  const quelva::Json body = lastFeedbackBody();
  EXPECT_EQ(body.value(QStringLiteral("attachments")).size(), 0);
  EXPECT_FALSE(body.value(QStringLiteral("metadata")).value(QStringLiteral("has_screenshot")).toBool());
  EXPECT_TRUE(body.value(QStringLiteral("tags")).dump().contains("screenshot"));
}

TEST_F(FeedbackTest, AFailedCreateIsReportedAndKeepsTheDialogWithEverythingInIt) {
  recordSnackBars();
  server().overrideRoute("POST", QStringLiteral("/v1/feedbacks"),
                         fake_platform::Override::reply(503, fake_platform::Json{{"message", "down"}}));
  const Opened opened = open(pngOf(Qt::green));
  opened.dialog->descriptionField()->setPlainText(QStringLiteral("The export button does nothing"));
  // A second press while the first is on its way sends nothing more.
  opened.dialog->submit();
  QPushButton* send = opened.dialog->submitButton();
  // The real click needs the button in the visible part of the scroll area. The check below makes
  // sure that the widget under the click point is the button or a child of it; otherwise the click
  // could miss and the single request would prove nothing.
  test_support::scrollIntoView(send);
  const QWidget* under = window.childAt(test_support::windowPoint(send));
  ASSERT_TRUE(under == send || send->isAncestorOf(under));
  test_support::clickThroughWindow(send);
  settle(opened.bloc);
  // Fatal, because the lines below use the dialog, which must have survived the failure.
  ASSERT_FALSE(opened.dialog.isNull());
  EXPECT_EQ(feedbackPosts(), 1);
  EXPECT_FALSE(opened.dialog->isClosed());
  EXPECT_EQ(opened.dialog->descriptionField()->toPlainText(), u"The export button does nothing");
  EXPECT_TRUE(opened.dialog->screenshot().has_value());
  EXPECT_TRUE(opened.dialog->submitButton()->isEnabled());
  EXPECT_EQ(opened.dialog->submitError()->text(), u"فشل في إرسال الملاحظات");
  showSnackBars(2);
  ASSERT_EQ(snackTexts.size(), 2);
  // Compares only the start of the text, as the detail of the error follows the colon.
  EXPECT_TRUE(snackTexts.at(1).startsWith(u"فشل في إرسال الملاحظات: ")) << snackTexts.at(1).toStdString();

  // Sending again once the platform answers closes it.
  server().clearOverrides();
  opened.dialog->submit();
  settle(opened.bloc);
  // The total over the whole test: the request that got 503 and the one sent now. The text is not
  // typed again, so this also shows that the kept input can be sent.
  EXPECT_EQ(feedbackPosts(), 2);
  EXPECT_TRUE(opened.dialog.isNull() || opened.dialog->isClosed());
}

TEST_F(FeedbackTest, ClosingADialogCancelsItsOwnSubmitAndNoOtherDialogs) {
  // The first report's create waits on the double until the clock moves.
  server().setClock(clock);
  // The delay has to hold back just the first create: the second dialog's submit settles further
  // down before the clock is moved.
  server().overrideRoute("POST", QStringLiteral("/v1/feedbacks"), fake_platform::Override::delayed(30s, 1));
  const Opened closing = open();
  const Opened staying = open();
  closing.dialog->descriptionField()->setPlainText(QStringLiteral("The first report, never finished"));
  staying.dialog->descriptionField()->setPlainText(QStringLiteral("The second report goes through"));
  closing.dialog->submit();
  // Waits until the request has reached the double, so that the dismissal cancels a create already
  // under way and not one still to be sent.
  ASSERT_TRUE(waitUntil([&] { return feedbackPosts() == 1; }));

  closing.dialog->dismiss();
  // The holder is a child of the dialog, so its guarded pointer turning null shows that the dialog
  // has been deleted.
  ASSERT_TRUE(waitUntil([&] { return closing.bloc.isNull(); }));
  // The aborted reply ends its create on a later turn of the event loop.
  ASSERT_TRUE(waitUntil([&] { return !createOutcomes.empty(); }));
  EXPECT_EQ(createOutcomes, std::vector<std::string>{"cancelled"});

  staying.dialog->submit();
  settle(staying.bloc);
  // The order matters: one cancelled entry from the closed dialog, then one success from the
  // other, so the cancellation did not spread.
  EXPECT_EQ(createOutcomes, (std::vector<std::string>{"cancelled", "created"}));
  EXPECT_EQ(lastFeedbackBody().value(QStringLiteral("details")).toString(), u"The second report goes through");
  EXPECT_TRUE(staying.dialog.isNull() || staying.dialog->isClosed());
  // The cancelled report is not sent again once its held-back reply is due.
  clock.advance(30s);
  settle(staying.bloc);
  EXPECT_EQ(feedbackPosts(), 2);
  EXPECT_EQ(createOutcomes.size(), 2u);
}

// Rows sit on both sides of the limits: 9 characters fail and 10 pass, and 1001 fail. Blanks alone
// count as no text, so they get the message for an empty field and not the one for a short text.
TEST_F(FeedbackTest, TheDescriptionNeedsTenToAThousandCharacters) {
  struct Row {
    QString text;
    std::optional<QString> error;
  };
  const std::vector<Row> rows{
      {QStringLiteral("   "), QStringLiteral("يرجى تقديم بعض الملاحظات")},
      {QString(9, u'x'), QStringLiteral("يرجى تقديم 10 أحرف على الأقل من الملاحظات")},
      {QString(10, u'x'), std::nullopt},
      {QString(1001, u'x'), QStringLiteral("يجب أن تكون الملاحظات أقل من 1000 حرف")},
  };
  // Tested on the function itself because the field cuts its text to 1000 characters, so the error
  // for a longer text cannot be reached by typing.
  for (const Row& row : rows) EXPECT_EQ(FeedbackDialog::validateDescription(row.text), row.error);

  const Opened opened = open();
  opened.dialog->descriptionField()->setPlainText(QString(9, u'x'));
  // The field's error is there as soon as the text changes, before submit is pressed; submit then
  // adds its own general message and sends nothing.
  EXPECT_EQ(opened.dialog->fieldError()->text(), u"يرجى تقديم 10 أحرف على الأقل من الملاحظات");
  opened.dialog->submit();
  settle(opened.bloc);
  EXPECT_EQ(feedbackPosts(), 0);
  EXPECT_EQ(opened.dialog->submitError()->text(), u"يرجى تصحيح الأخطاء أعلاه");
  EXPECT_FALSE(opened.dialog->isClosed());

  // The field takes no more than 1000; 1000 can be sent.
  opened.dialog->descriptionField()->setPlainText(QString(1005, u'y'));
  EXPECT_EQ(opened.dialog->descriptionField()->toPlainText().size(), 1000);
  opened.dialog->submit();
  settle(opened.bloc);
  EXPECT_EQ(feedbackPosts(), 1);
  EXPECT_EQ(lastFeedbackBody().value(QStringLiteral("details")).toString().size(), 1000);
  EXPECT_TRUE(opened.dialog.isNull() || opened.dialog->isClosed());
}

TEST_F(FeedbackTest, AttachmentsAreAddedRemovedAndEditedInPlace) {
  // Two real pictures around a file that is not one; the upper-case ending of third.PNG shows that
  // the check for pictures ignores case.
  picked = {upload(pngOf(Qt::yellow), QStringLiteral("first.png")), QStringLiteral("http://files/notes.pdf"),
            upload(pngOf(Qt::cyan), QStringLiteral("third.PNG"))};
  const Opened opened = open();
  opened.dialog->addFiles();
  settle(opened.bloc);
  ASSERT_EQ(opened.dialog->attachments(), picked);
  // Cards know pictures from other files by the address.
  const auto cards = opened.dialog->findChildren<QToolButton*>(QStringLiteral("attachmentEdit"));
  ASSERT_EQ(cards.size(), 3);
  EXPECT_EQ(cards.at(1)->toolTip(), u"تعديل الملف");
  EXPECT_EQ(cards.at(2)->toolTip(), u"تعديل الصورة");

  opened.dialog->editAttachment(0);
  settle(opened.bloc);
  EXPECT_EQ(edits, 1);
  ASSERT_EQ(opened.dialog->attachments().size(), 3);
  // The edited picture is uploaded under the old name with "edited_" in front, and its new address
  // takes the same place in the list. The other two entries must stay as they were.
  EXPECT_TRUE(opened.dialog->attachments().at(0).endsWith(u"/edited_first.png"));
  EXPECT_EQ(opened.dialog->attachments().mid(1), picked.mid(1));
  EXPECT_EQ(runTask(client->get(opened.dialog->attachments().at(0))).body(), *editedPicture);

  // Leaving the editor changes nothing.
  editedPicture.reset();
  const QStringList before = opened.dialog->attachments();
  opened.dialog->editAttachment(2);
  settle(opened.bloc);
  EXPECT_EQ(opened.dialog->attachments(), before);

  opened.dialog->removeAttachment(1);
  opened.dialog->descriptionField()->setPlainText(QStringLiteral("Two files attached here"));
  opened.dialog->submit();
  settle(opened.bloc);
  // After entry 1 is removed, old entries 0 and 2 remain in that order. Both addresses go into one
  // arg call, which fills the places in a single pass, so a percent sign inside an address is not
  // taken for a place to fill.
  EXPECT_EQ(lastFeedbackBody().value(QStringLiteral("attachments")),
            quelva::Json::parse(QStringLiteral(R"(["%1","%2"])").arg(before.at(0), before.at(2)).toUtf8()));
}

TEST_F(FeedbackTest, AFailedActionIsReportedAndChangesNothing) {
  recordSnackBars();
  // Uploaded before the route is overridden below, since the same route then answers 500.
  const QString picture = upload(pngOf(Qt::yellow), QStringLiteral("first.png"));
  picked = {picture};
  const Opened opened = open();
  opened.dialog->addFiles();
  settle(opened.bloc);
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "full"}}));
  // The editor itself succeeds here and only the upload of its result fails, so the old address
  // must stay in the list.
  opened.dialog->editAttachment(0);
  settle(opened.bloc);
  pickFails = true;
  opened.dialog->addFiles();
  settle(opened.bloc);
  EXPECT_EQ(opened.dialog->attachments(), QStringList{picture});
  showSnackBars(2);
  ASSERT_EQ(snackTexts.size(), 2);
  EXPECT_TRUE(snackTexts.at(0).startsWith(u"فشل في تحميل الصورة المعدلة: ")) << snackTexts.at(0).toStdString();
  // A fault of the program shows the table's text, never its English developer message.
  EXPECT_EQ(snackTexts.at(1), QStringLiteral("فشل في إضافة المرفق: ") + Translations().app().failures().unexpected());
}

TEST_F(FeedbackTest, TheScreenshotCanBeEditedOrDropped) {
  const Opened opened = open(pngOf(Qt::blue));
  EXPECT_NE(opened.dialog->findChild<QWidget*>(QStringLiteral("screenshotSection")), nullptr);
  opened.dialog->editScreenshot();
  settle(opened.bloc);
  // An edited screenshot is held in the dialog and not uploaded yet; the last check of this test
  // finds no upload at all, neither from editing nor from sending.
  EXPECT_EQ(opened.dialog->screenshot(), editedPicture);
  opened.dialog->deleteScreenshot();
  settle(opened.bloc);
  // The old section goes in a later turn.
  EXPECT_TRUE(waitUntil([&] { return opened.dialog->findChild<QWidget*>(QStringLiteral("screenshotSection")) == nullptr; }));
  opened.dialog->descriptionField()->setPlainText(QStringLiteral("No picture needed for this"));
  opened.dialog->submit();
  settle(opened.bloc);
  EXPECT_FALSE(lastFeedbackBody().value(QStringLiteral("metadata")).value(QStringLiteral("has_screenshot")).toBool());
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/services/storage/upload")), std::nullopt);
}

TEST_F(FeedbackTest, TheDialogShowsTheScreenshotWithItsButtonsAtTheTopRight) {
  const Opened opened = openFilled();
  EXPECT_TRUE(opened.bloc->state().thumbnails.contains(picked.at(0)));
  // Lets pending layout work run; before that the widgets' positions may not be final.
  QApplication::processEvents();
  auto* preview = opened.dialog->findChild<QWidget*>(QStringLiteral("screenshotPreview"));
  auto* remove = opened.dialog->findChild<QWidget*>(QStringLiteral("screenshotDelete"));
  auto* edit = opened.dialog->findChild<QWidget*>(QStringLiteral("screenshotEdit"));
  ASSERT_TRUE(preview && remove && edit);
  // QRect::right() is x + width - 1, hence the extra 1. In a preview 400 wide, a margin of 8 puts
  // the last pixel column of the button at 391. The edit button keeps the same distance of 8 from
  // the delete button.
  EXPECT_EQ(remove->geometry().right(), preview->width() - 8 - 1);
  EXPECT_EQ(remove->y(), 8);
  EXPECT_EQ(edit->geometry().right(), remove->x() - 8 - 1);
  EXPECT_LE(preview->height(), 200);
}

TEST_F(FeedbackTest, TheStatusStripOpensTheDialogWithAScreenshotOfTheWholeArea) {
  auto* wrapper = new ScreenshotFeedbackWrapper(services, &window);
  wrapper->resize(300, 200);
  auto* strip = new QPushButton(QStringLiteral("report"), wrapper->content());
  wrapper->show();
  QPointer<FeedbackDialog> dialog;
  bool done = false;
  // The lambda captures nothing and takes its values as parameters: a coroutine copies its
  // parameters into its frame, but captures would live in the temporary lambda, which is gone
  // after this statement while the coroutine is still waiting for the dialog.
  [](QWidget* from, bool* finished) -> QCoro::Task<void> {
    co_await ScreenshotFeedbackHelper::showFeedbackDialog(from);
    *finished = true;
  }(strip, &done);
  clock.advance(100ms);  // the pause that lets the status strip repaint before the picture
  // The search also stores the dialog it finds, so the pointer is set once the wait succeeds.
  ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<FeedbackDialog*>()) != nullptr; }, 2s));
  ASSERT_TRUE(dialog->screenshot().has_value());
  QImage shot;
  ASSERT_TRUE(shot.loadFromData(*dialog->screenshot()));
  EXPECT_EQ(shot.size(), wrapper->content()->size());
  // The helper's task is still waiting while the dialog is open; it ends only after the cancel
  // button is pressed, and no feedback is sent.
  EXPECT_FALSE(done);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(dialog->cancelButton()));
  EXPECT_TRUE(waitUntil([&] { return done; }, 2s));
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/feedbacks")), std::nullopt);

  // A widget without a wrapper among its parents. The error comes out of runTask, and the
  // ADD_FAILURE line is reached only if nothing was thrown.
  QWidget outside;
  try {
    runTask(ScreenshotFeedbackHelper::showFeedbackDialog(&outside));
    ADD_FAILURE() << "no wrapper above: must fail";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), u"لم يتم العثور على ScreenshotFeedbackWrapper في شجرة الواجهة");
  }
}

// The dialog in Arabic (right to left) and English with the app's theme,
// saved as a picture when QUELVA_SCREENSHOT_DIR names a folder.
class FeedbackRenderTest : public FeedbackTest, public ::testing::WithParamInterface<AppLocale> {
 protected:
  // The language is set before a dialog is opened, so its texts are made in that language. The
  // direction is set on the window because child widgets take it over from there.
  void SetUp() override {
    FeedbackTest::SetUp();
    themes_.apply(getTheme(Brightness::light, QColor::fromRgba(kSeedColor)));
    runTask(LocaleSettings::instance().setLocale(GetParam()));
    applyLocaleToApplication(GetParam());
    window.setLayoutDirection(layoutDirection(GetParam()));
  }
  // Look and language belong to the whole application. Left in English, they would break the other
  // tests, which compare with Arabic texts.
  void TearDown() override {
    resetApplicationLook();
    resetApplicationLocale();
    FeedbackTest::TearDown();
  }
  ThemeController themes_{UiScale::instance()};
};

TEST_P(FeedbackRenderTest, TextsFollowTheLanguage) {
  const Opened opened = openFilled();
  // Both texts stay below the limit of 10, with 8 characters in Arabic and 9 in English, so the
  // field error is shown in each language.
  opened.dialog->descriptionField()->setPlainText(GetParam() == AppLocale::ar ? QStringLiteral("لا تتحدث")
                                                                              : QStringLiteral("No update"));
  QApplication::processEvents();

  const auto* title = opened.dialog->findChild<QLabel*>(QStringLiteral("feedbackTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), GetParam() == AppLocale::ar ? u"إرسال ملاحظات" : u"Send feedback");
  EXPECT_EQ(opened.dialog->fieldError()->text(), GetParam() == AppLocale::ar
                                                     ? u"يرجى تقديم 10 أحرف على الأقل من الملاحظات"
                                                     : u"Please write at least 10 characters");
  EXPECT_EQ(opened.dialog->layoutDirection(), layoutDirection(GetParam()));
  // What the user types starts at the side the language reads from.
  QPlainTextEdit* field = opened.dialog->descriptionField();
  QTextCursor start(field->document());
  // The caret's place before the first character shows the side the text starts from. In a field
  // 600 wide it must lie beyond 450 for Arabic and before 150 for English.
  const int startX = field->cursorRect(start).x();
  if (GetParam() == AppLocale::ar) {
    EXPECT_GT(startX, field->width() * 3 / 4);
  } else {
    EXPECT_LT(startX, field->width() / 4);
  }
  // Pictures are written only on request, so the checks above do not depend on a writable folder.
  if (!qEnvironmentVariableIsEmpty("QUELVA_SCREENSHOT_DIR")) {
    const QString name = QStringLiteral("feedback_dialog_") + (GetParam() == AppLocale::ar ? QStringLiteral("ar") : QStringLiteral("en"));
    test_support::keepScreenshot(window.grab().toImage(), name);
    // And scrolled to the attachments.
    auto* scroll = opened.dialog->findChild<QScrollArea*>();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    test_support::keepScreenshot(window.grab().toImage(), name + QStringLiteral("_attachments"));
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, FeedbackRenderTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         [](const auto& info) { return std::string(info.param == AppLocale::ar ? "Arabic" : "English"); });

}  // namespace
}  // namespace ravureda
