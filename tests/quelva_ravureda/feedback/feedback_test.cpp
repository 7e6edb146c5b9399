#include "quelva/core/http_client.h"
#include "quelva/feedbacks/feedback_repository.h"
#include "quelva_ravureda/src/feedback/feedback_dialog.h"
#include "quelva_ravureda/src/feedback/screenshot_feedback_wrapper.h"
#include "quelva_ravureda/src/feedback/storage_upload.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using quelva::Json;
using test_support::runTask;
using test_support::waitUntil;

QByteArray pngOf(QColor color, QSize size = {40, 30}) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

struct TitleRow {
  const char* name;
  QString text;
  QString expected;
};

class GenerateFeedbackTitle : public ::testing::TestWithParam<TitleRow> {};

TEST_P(GenerateFeedbackTitle, CutsJoinsAndFallsBack) {
  EXPECT_EQ(generateFeedbackTitle(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GenerateFeedbackTitle,
    ::testing::Values(TitleRow{"empty", {}, QStringLiteral("ملاحظات المستخدم")},
                      TitleRow{"sixtyCharacters", QString(60, u'a'), QString(50, u'a') + QStringLiteral("...")},
                      TitleRow{"fiftyStayWhole", QString(50, u'b'), QString(50, u'b')},
                      TitleRow{"twoLines", QStringLiteral("first\nsecond"), QStringLiteral("first second")},
                      TitleRow{"onlyLineBreaks", QStringLiteral("\n\n"), QStringLiteral("ملاحظات المستخدم")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeedbackCreateBody, HoldsTheKeysInOrderWithTheScreenshotFirst) {
  const quelva::DateTime now = quelva::DateTime::local(2026, 3, 5, 9, 7, 1, 25);
  const Json device = feedbackDeviceInfo(QSizeF(1280, 800), now);
  EXPECT_EQ(device.value(QStringLiteral("screen_size")).toString(), u"1280.0x800.0");
  EXPECT_EQ(device.value(QStringLiteral("timestamp")).toString(), u"2026-03-05T09:07:01.025");
  EXPECT_EQ(formatLogicalLength(1280.5), u"1280.5");

  const FeedbackDraft draft{QStringLiteral("  The list does not load\n"),
                            {QStringLiteral("http://s/a.png"), QStringLiteral("http://s/b.pdf")},
                            QStringLiteral("http://s/shot.png")};
  const Json body = feedbackCreateBody(draft, device, QStringLiteral("u1"), now);
  EXPECT_EQ(body.keys(), (QStringList{"id", "title", "details", "tags", "attachments", "priority", "metadata",
                                      "appVersion"}));
  EXPECT_TRUE(body.value(QStringLiteral("id")).isNull());
  EXPECT_TRUE(body.value(QStringLiteral("appVersion")).isNull());
  EXPECT_EQ(body.value(QStringLiteral("details")).toString(), u"The list does not load");
  EXPECT_EQ(body.value(QStringLiteral("title")).toString(), u"The list does not load");
  EXPECT_EQ(body.value(QStringLiteral("tags")), Json::parse(QByteArray(R"(["app_feedback","user_report","screenshot"])")));
  EXPECT_EQ(body.value(QStringLiteral("attachments")),
            Json::parse(QByteArray(R"(["http://s/shot.png","http://s/a.png","http://s/b.pdf"])")));
  EXPECT_EQ(body.value(QStringLiteral("priority")).toString(), u"medium");
  const Json metadata = body.value(QStringLiteral("metadata"));
  EXPECT_EQ(metadata.keys(), (QStringList{"source", "device_info", "user_id", "submission_time", "app_version",
                                          "has_screenshot", "attachment_count"}));
  EXPECT_EQ(metadata.value(QStringLiteral("user_id")).toString(), u"u1");
  EXPECT_EQ(metadata.value(QStringLiteral("submission_time")).toString(), u"2026-03-05T09:07:01.025");
  EXPECT_EQ(metadata.value(QStringLiteral("app_version")).toString(), u"1.15.7");
  EXPECT_TRUE(metadata.value(QStringLiteral("has_screenshot")).toBool());
  EXPECT_EQ(metadata.value(QStringLiteral("attachment_count")).toInt(), 2);

  const Json anonymous = feedbackCreateBody({QStringLiteral("text"), {}, std::nullopt}, device, std::nullopt, now);
  EXPECT_TRUE(anonymous.value(QStringLiteral("metadata")).value(QStringLiteral("user_id")).isNull());
  EXPECT_FALSE(anonymous.value(QStringLiteral("metadata")).value(QStringLiteral("has_screenshot")).toBool());
}

// A window and services over the platform test double; the image editor is
// a stand-in that gives back a fixed picture, the file picker fixed addresses.
class FeedbackTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    if (!server().hasCollection(QStringLiteral("feedbacks")))
      server().setCollection(QStringLiteral("feedbacks"), fake_platform::Json::array());
    client = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client->setHeader("Authorization", sampleMerchantBearer());
    repository = std::make_unique<quelva::FeedbackRepository>(*client);
    SnackBarQueue::instance().clear();
    SnackBarQueue::instance().setTimeScale(0.0001);
    window.resize(900, 760);
    window.show();

    services.uploadBytes = [this](QByteArray bytes, QString name, QString folder) {
      return uploadBytes(*client, std::move(bytes), std::move(name), std::move(folder));
    };
    services.createFeedback = [this](Json body) { return createFeedback(*repository, std::move(body)); };
    services.currentUserId = [] { return std::optional<QString>(QStringLiteral("u1")); };
    services.download = [this](QString url) -> QCoro::Task<QByteArray> {
      co_return (co_await client->get(url)).body();
    };
    services.editImage = [this](QWidget*, QByteArray) -> QCoro::Task<std::optional<QByteArray>> {
      ++edits;
      // A copy: QCoro moves from an lvalue given to co_return.
      std::optional<QByteArray> result = editedPicture;
      co_return result;
    };
    services.pickAttachments = [this](QWidget*) -> QCoro::Task<QStringList> {
      QStringList result = picked;
      co_return result;
    };
    services.nowMilliseconds = [] { return qint64(1700000000000); };
  }
  void TearDown() override {
    SnackBarQueue::instance().clear();
    SnackBarQueue::instance().setTimeScale(1.0);
    FakePlatformTest::TearDown();
  }

  [[nodiscard]] Json lastFeedbackBody() {
    const auto request = server().lastRequest("POST", QStringLiteral("/v1/feedbacks"));
    return request ? Json::parse(request->body) : Json();
  }
  // The address of an uploaded file of the double.
  QString upload(const QByteArray& bytes, const QString& name) {
    return runTask(uploadBytes(*client, bytes, name, QStringLiteral("feedback_attachments")));
  }
  QStringList snackTexts;
  void recordSnackBars() {
    QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &window, [this](SnackBarView* view) {
      const auto labels = view->findChildren<QLabel*>(QStringLiteral("snackBarText"));
      snackTexts << (labels.isEmpty() ? QString() : labels.first()->text());
    });
  }

  QWidget window;
  std::unique_ptr<quelva::HttpClient> client;
  std::unique_ptr<quelva::FeedbackRepository> repository;
  FeedbackServices services;
  std::optional<QByteArray> editedPicture = pngOf(Qt::red);
  QStringList picked;
  int edits = 0;
};

TEST_F(FeedbackTest, ASubmissionUploadsTheScreenshotThenCreatesTheFeedback) {
  recordSnackBars();
  const bool sent = runTask(submitFeedback(services, &window, QStringLiteral("Orders do not refresh"),
                                           {QStringLiteral("http://files/a.png")}, pngOf(Qt::blue), QSizeF(900, 736)));
  EXPECT_TRUE(sent);
  const auto upload = server().lastRequest("POST", QStringLiteral("/v1/services/storage/upload"));
  ASSERT_TRUE(upload.has_value());
  EXPECT_TRUE(upload->body.contains("name=\"folder\"\r\n\r\nfeedback_screenshots\r\n"));
  EXPECT_TRUE(upload->body.contains("filename=\"feedback_screenshot_1700000000000.png\""));
  EXPECT_TRUE(upload->body.contains("Content-Type: image/png"));

  const Json body = lastFeedbackBody();
  const Json attachments = body.value(QStringLiteral("attachments"));
  ASSERT_EQ(attachments.size(), 2);
  EXPECT_TRUE(attachments.at(0).toString().endsWith(u"/feedback_screenshot_1700000000000.png"));
  EXPECT_EQ(attachments.at(1).toString(), u"http://files/a.png");
  EXPECT_TRUE(body.value(QStringLiteral("metadata")).value(QStringLiteral("has_screenshot")).toBool());
  EXPECT_EQ(body.value(QStringLiteral("metadata")).value(QStringLiteral("device_info")).value(QStringLiteral("screen_size")).toString(),
            u"900.0x736.0");
  // The screenshot is stored where its address says.
  EXPECT_EQ(runTask(client->get(attachments.at(0).toString())).body(), pngOf(Qt::blue));
  // Loading first; the thanks only once it has left.
  ASSERT_TRUE(waitUntil([&] { return snackTexts.size() == 2; }, 3s));
  EXPECT_EQ(snackTexts.at(1), u"شكراً لك على ملاحظاتك! سنقوم بمراجعتها قريباً.") << snackTexts.at(1).toStdString();
}

TEST_F(FeedbackTest, AFailedScreenshotUploadSendsTheFeedbackWithoutIt) {
  server().overrideRoute("POST", QStringLiteral("/v1/services/storage/upload"),
                         fake_platform::Override::reply(500, fake_platform::Json::object()));
  EXPECT_TRUE(runTask(submitFeedback(services, &window, QStringLiteral("Something is off here"), {},
                                     pngOf(Qt::blue), QSizeF(10, 10))));
  const Json body = lastFeedbackBody();
  EXPECT_EQ(body.value(QStringLiteral("attachments")).size(), 0);
  EXPECT_FALSE(body.value(QStringLiteral("metadata")).value(QStringLiteral("has_screenshot")).toBool());
  EXPECT_TRUE(body.value(QStringLiteral("tags")).dump().contains("screenshot"));
}

TEST_F(FeedbackTest, AFailedCreateIsReportedAndKeepsTheDialogWithEverythingInIt) {
  recordSnackBars();
  server().overrideRoute("POST", QStringLiteral("/v1/feedbacks"),
                         fake_platform::Override::reply(503, fake_platform::Json{{"message", "down"}}));
  ScreenshotFeedbackWrapper wrapper(services, &window);
  wrapper.resize(window.size());
  wrapper.show();
  QPointer<FeedbackDialog> dialog = new FeedbackDialog(
      &window, pngOf(Qt::green), [&wrapper](QString text, QStringList attachments, std::optional<QByteArray> shot) {
        return wrapper.handleFeedbackSubmission(text, attachments, shot);
      },
      services);
  dialog->descriptionField()->setPlainText(QStringLiteral("The export button does nothing"));
  runTask(dialog->submit());
  ASSERT_FALSE(dialog.isNull());
  EXPECT_FALSE(dialog->isClosed());
  EXPECT_EQ(dialog->descriptionField()->toPlainText(), u"The export button does nothing");
  EXPECT_TRUE(dialog->screenshot().has_value());
  EXPECT_TRUE(dialog->submitButton()->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return snackTexts.size() == 2; }, 3s));
  EXPECT_TRUE(snackTexts.at(1).startsWith(u"فشل في إرسال الملاحظات: "));

  // Sending again once the platform answers closes it.
  server().clearOverrides();
  runTask(dialog->submit());
  EXPECT_TRUE(dialog.isNull() || dialog->isClosed());
}

class FeedbackDialogTest : public FeedbackTest {
 protected:
  // The dialog with a callback that only records what it is given.
  FeedbackDialog* open(std::optional<QByteArray> screenshot = std::nullopt) {
    return new FeedbackDialog(
        &window, std::move(screenshot),
        [this](QString text, QStringList attachments, std::optional<QByteArray> shot) -> QCoro::Task<bool> {
          ++submits;
          sentText = text;
          sentAttachments = attachments;
          sentScreenshot = shot;
          co_return true;
        },
        services);
  }
  int submits = 0;
  QString sentText;
  QStringList sentAttachments;
  std::optional<QByteArray> sentScreenshot;
};

TEST_F(FeedbackDialogTest, TheDescriptionNeedsTenToAThousandCharacters) {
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
  for (const Row& row : rows) EXPECT_EQ(FeedbackDialog::validateDescription(row.text), row.error);

  QPointer<FeedbackDialog> dialog = open();
  dialog->descriptionField()->setPlainText(QString(9, u'x'));
  EXPECT_EQ(dialog->fieldError()->text(), u"يرجى تقديم 10 أحرف على الأقل من الملاحظات");
  runTask(dialog->submit());
  EXPECT_EQ(submits, 0);
  EXPECT_EQ(dialog->submitError()->text(), u"يرجى تصحيح الأخطاء أعلاه");
  EXPECT_FALSE(dialog->isClosed());

  // The field takes no more than 1000; 1000 can be sent.
  dialog->descriptionField()->setPlainText(QString(1005, u'y'));
  EXPECT_EQ(dialog->descriptionField()->toPlainText().size(), 1000);
  runTask(dialog->submit());
  EXPECT_EQ(submits, 1);
  EXPECT_EQ(sentText.size(), 1000);
  EXPECT_TRUE(dialog.isNull() || dialog->isClosed());
}

TEST_F(FeedbackDialogTest, AttachmentsAreAddedRemovedAndEditedInPlace) {
  picked = {upload(pngOf(Qt::yellow), QStringLiteral("first.png")), QStringLiteral("http://files/notes.pdf"),
            upload(pngOf(Qt::cyan), QStringLiteral("third.PNG"))};
  QPointer<FeedbackDialog> dialog = open();
  runTask(dialog->addFiles());
  ASSERT_EQ(dialog->attachments(), picked);
  // Cards know pictures from other files by the address.
  const auto cards = dialog->findChildren<QToolButton*>(QStringLiteral("attachmentEdit"));
  ASSERT_EQ(cards.size(), 3);
  EXPECT_EQ(cards.at(1)->toolTip(), u"تعديل الملف");
  EXPECT_EQ(cards.at(2)->toolTip(), u"تعديل الصورة");

  runTask(dialog->editAttachment(0));
  EXPECT_EQ(edits, 1);
  ASSERT_EQ(dialog->attachments().size(), 3);
  EXPECT_TRUE(dialog->attachments().at(0).endsWith(u"/edited_first.png"));
  EXPECT_EQ(dialog->attachments().mid(1), picked.mid(1));
  EXPECT_EQ(runTask(client->get(dialog->attachments().at(0))).body(), *editedPicture);

  // Leaving the editor changes nothing.
  editedPicture.reset();
  const QStringList before = dialog->attachments();
  runTask(dialog->editAttachment(2));
  EXPECT_EQ(dialog->attachments(), before);

  dialog->removeAttachment(1);
  dialog->descriptionField()->setPlainText(QStringLiteral("Two files attached here"));
  runTask(dialog->submit());
  EXPECT_EQ(sentAttachments, (QStringList{before.at(0), before.at(2)}));
}

TEST_F(FeedbackDialogTest, TheScreenshotCanBeEditedOrDropped) {
  QPointer<FeedbackDialog> dialog = open(pngOf(Qt::blue));
  EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("screenshotSection")), nullptr);
  runTask(dialog->editScreenshot());
  EXPECT_EQ(dialog->screenshot(), editedPicture);
  dialog->deleteScreenshot();
  test_support::spin(1ms);  // the old section goes in a later turn
  EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("screenshotSection")), nullptr);
  dialog->descriptionField()->setPlainText(QStringLiteral("No picture needed for this"));
  runTask(dialog->submit());
  EXPECT_FALSE(sentScreenshot.has_value());
}


TEST_F(FeedbackDialogTest, TheDialogShowsTheScreenshotWithItsButtonsAtTheTopRight) {
  picked = {upload(pngOf(Qt::magenta), QStringLiteral("photo.jpg")), QStringLiteral("http://files/invoice.pdf")};
  window.resize(760, 760);
  QPointer<FeedbackDialog> dialog = open(pngOf(QColor(0x18, 0xAC, 0x18), {320, 200}));
  runTask(dialog->addFiles());
  dialog->descriptionField()->setPlainText(QStringLiteral("قائمة الطلبات لا تتحدث"));
  ASSERT_TRUE(waitUntil([&] {
    QApplication::processEvents();
    const auto* thumb = dialog->findChild<QWidget*>(QStringLiteral("attachmentThumbnail"));
    return thumb != nullptr;
  }));
  test_support::spin(50ms);  // the thumbnail arrives from the double
  auto* preview = dialog->findChild<QWidget*>(QStringLiteral("screenshotPreview"));
  auto* remove = dialog->findChild<QWidget*>(QStringLiteral("screenshotDelete"));
  auto* edit = dialog->findChild<QWidget*>(QStringLiteral("screenshotEdit"));
  ASSERT_TRUE(preview && remove && edit);
  EXPECT_EQ(remove->geometry().right(), preview->width() - 8 - 1);
  EXPECT_EQ(remove->y(), 8);
  EXPECT_EQ(edit->geometry().right(), remove->x() - 8 - 1);
  EXPECT_LE(preview->height(), 200);
  const QString folder = qEnvironmentVariable("QUELVA_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
    window.grab().save(folder + QStringLiteral("/feedback_dialog.png"));
  }
}

TEST_F(FeedbackTest, TheStatusStripOpensTheDialogWithAScreenshotOfTheWholeArea) {
  auto* wrapper = new ScreenshotFeedbackWrapper(services, &window);
  wrapper->setCaptureDelay(1ms);
  wrapper->resize(300, 200);
  auto* strip = new QPushButton(QStringLiteral("report"), wrapper->content());
  wrapper->show();
  QPointer<FeedbackDialog> dialog;
  bool done = false;
  [](QWidget* from, bool* finished) -> QCoro::Task<void> {
    co_await ScreenshotFeedbackHelper::showFeedbackDialog(from);
    *finished = true;
  }(strip, &done);
  ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<FeedbackDialog*>()) != nullptr; }, 2s));
  ASSERT_TRUE(dialog->screenshot().has_value());
  QImage shot;
  ASSERT_TRUE(shot.loadFromData(*dialog->screenshot()));
  EXPECT_EQ(shot.size(), wrapper->content()->size());
  EXPECT_FALSE(done);
  dialog->cancelButton()->click();
  EXPECT_TRUE(waitUntil([&] { return done; }, 2s));
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/feedbacks")), std::nullopt);

  QWidget outside;
  try {
    runTask(ScreenshotFeedbackHelper::showFeedbackDialog(&outside));
    ADD_FAILURE() << "no wrapper above: must fail";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), u"لم يتم العثور على ScreenshotFeedbackWrapper في شجرة الواجهة");
  }
}

}  // namespace
}  // namespace ravureda
