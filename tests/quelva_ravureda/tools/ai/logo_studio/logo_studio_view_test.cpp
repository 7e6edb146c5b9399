/*
 * Works the logo studio screen through its widgets and view methods, then checks the widgets, the
 * bloc's state, the requests at the fake server and the snack bars against each other. Each test
 * calls open() for a new window. Input becomes events that the view's bloc handles in its own
 * time, so checks on the state mostly go through waitUntil. A generation moves on when finish()
 * sets its outcome and the test clock is advanced for the next reading. The snack bar queue and
 * the locale are shared by the whole process, and TearDown puts both back.
 */
#include "quelva_ravureda/src/tools/ai/logo_studio/logo_studio_view.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/tools/ai/logo_studio/logo_studio_fixture.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace ravureda::logo_test {
namespace {

namespace ev = logo_studio_event;
using test_support::waitUntil;

// Keeps the copied text in memory, so a test can read what the screen copied, or plant what it
// will paste, without touching the desktop's clipboard.
class MemoryClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { text_ = text; }
  [[nodiscard]] QString text() const override { return text_; }

 private:
  QString text_;
};

// Gives the text of the snack bar now on show, or an empty string when there is none, so a missing
// message fails a comparison instead of crashing the test. The content may be the label itself or
// a widget with a label somewhere inside.
QString logoSnackText() {
  SnackBarView* view = SnackBarQueue::instance().current();
  if (view == nullptr || view->content() == nullptr) return {};
  if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
  auto* label = view->content()->findChild<QLabel*>();
  return label ? label->text() : QString();
}

quelva::Store logoSampleStore(const char* id, const char* name, std::optional<QString> title) {
  quelva::Store store;
  store.id = QString::fromLatin1(id);
  store.name = QString::fromUtf8(name);
  store.title = std::move(title);
  return store;
}

class LogoStudioViewTest : public LogoStudioTest {
 protected:
  void TearDown() override {
    // The window takes the view with it as its child. This comes first, while the clipboard and
    // the base fixture's services that the view was given still exist.
    delete window_;
    SnackBarQueue::instance().clear();
    (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    LogoStudioTest::TearDown();
  }
  // Builds a new window and view and returns the view. A second call in the same test deletes the
  // earlier pair, so pointers to their widgets must not be used after it.
  LogoStudioView* open(QSize size = QSize(480, 900)) {
    delete window_;
    window_ = new QWidget;
    LogoStudioViewServices services;
    // The local variable hides the fixture's method of the same name, so this-> is needed to reach
    // the method.
    services.studio = this->services();
    // The list is read when the screen asks for it, so a test may fill stores after open().
    services.stores = [this] { return stores; };
    services.clipboard = &clipboard_;
    services.back = [this] { ++backs; };
    view_ = new LogoStudioView(std::move(services), window_);
    window_->resize(size);
    // No layout is set on the window here, so the view has to be given the size as well.
    view_->resize(size);
    window_->show();
    return view_;
  }
  void typeForm(const QString& name, const QString& description) {
    view_->logoNameField()->edit()->setText(name);
    view_->descriptionEdit()->setPlainText(description);
  }
  // Starts a generation from the form and lets it finish with a picture.
  void generateLogo() {
    // A failed ASSERT in this helper leaves only the helper. The test that called it runs on,
    // without a picture.
    typeForm(QStringLiteral("Atlas"), QStringLiteral("A shoe shop"));
    view_->submit();
    // Waits until the generation has its id, at least one reading has been counted and none is
    // under way. The outcome set next is then left for a later reading, and moving the clock by
    // two seconds brings that one about.
    ASSERT_TRUE(waitUntil([&] { return state().generationId && !bloc().isReading() && readings_->sent > 0; }));
    fake_platform::ImageGenerationOutcome done;
    done.status = QStringLiteral("completed");
    done.generatedImageUrl = logoUrl();
    finish(*state().generationId, done);
    clock_->advance(2s);
    ASSERT_TRUE(waitUntil([&] { return view_->bloc().state().resultUrl.has_value(); }));
  }
  [[nodiscard]] LogoStudioBloc& bloc() const { return view_->bloc(); }
  [[nodiscard]] const LogoStudioState& state() const { return view_->bloc().state(); }
  void shot(const QString& name) {
    // Pending layout and paint events run first, so that the picture shows the latest state.
    QApplication::processEvents();
    test_support::keepScreenshot(window_->grab().toImage(), name);
  }

  // Owns view_ through the parent link, so view_ is never deleted by itself.
  QWidget* window_ = nullptr;
  LogoStudioView* view_ = nullptr;
  MemoryClipboard clipboard_;
  QList<quelva::Store> stores;
  int backs = 0;
};

TEST_F(LogoStudioViewTest, AFreshScreenShowsTheDefaultColoursAndSquare) {
  open();
  // The labels show eight digits with alpha first: opaque red for the first colour, opaque blue
  // for the second.
  EXPECT_EQ(view_->colorChip(1)->hexLabel()->text(), "FFFF0000");
  EXPECT_EQ(view_->colorChip(2)->hexLabel()->text(), "FF0000FF");
  EXPECT_EQ(view_->aspectRatioBox()->currentText(), "1:1");
  EXPECT_EQ(view_->aspectRatioBox()->count(), 6);
  // isVisibleTo() tells whether the card would show once the window does, so the answer does not
  // hang on the window really being on screen.
  EXPECT_FALSE(view_->resultCard()->isVisibleTo(window_));
  EXPECT_FALSE(view_->progressCard()->isVisibleTo(window_));
  EXPECT_TRUE(view_->generateButton()->isEnabled());
  auto* label = view_->generateButton()->findChild<AiGenerateLabelWithPrice*>();
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->badge(), nullptr);
  EXPECT_EQ(label->badge()->currencyLabel(), "DZD");
  shot(QStringLiteral("logo_form_en_480"));
}

TEST_F(LogoStudioViewTest, BlankTextsFailWithRequiredAndSendNothing) {
  open();
  typeForm(QStringLiteral("   "), QStringLiteral(" \n "));
  // The messages are read straight after the call with no wait, so the form has to be checked
  // inside submit() itself.
  view_->submit();
  EXPECT_EQ(view_->logoNameField()->message(), "Required");
  EXPECT_TRUE(view_->descriptionMessage()->isVisibleTo(window_));
  EXPECT_EQ(view_->descriptionMessage()->text(), "Required");
  EXPECT_FALSE(bloc().isBusy());
  EXPECT_FALSE(state().generating);
  // The bloc is idle and nothing is generating, so the empty list means the form was held back,
  // not that its request is still on the way.
  EXPECT_TRUE(server().requests("POST", kStartPath).isEmpty());

  // Filled in, the form goes out and the progress card shows.
  typeForm(QStringLiteral("Atlas"), QStringLiteral("A shoe shop"));
  view_->submit();
  ASSERT_TRUE(waitUntil([&] { return state().generationId.has_value(); }));
  // The button stays off while a generation runs. The tests for a result and for a failure see it
  // enabled again.
  EXPECT_FALSE(view_->generateButton()->isEnabled());
  EXPECT_TRUE(view_->progressCard()->isVisibleTo(window_));
  EXPECT_EQ(logoSnackText(), "Logo generation started.");
  shot(QStringLiteral("logo_progress_en_480"));
}

TEST_F(LogoStudioViewTest, TheHexDialogTakesSixOrEightCharactersAndSetsTheColour) {
  open();
  LogoHexDialog* dialog = view_->showHexEditDialog(1);
  EXPECT_EQ(dialog->field()->text(), "FFFF0000");
  // Five and nine characters are refused, and the dialog stays open, so the same pointer can be
  // used for the next try.
  for (const char* refused : {"12345", "123456789"}) {
    dialog->field()->setText(QString::fromLatin1(refused));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isClosed()) << refused;
  }
  dialog->field()->setText(QStringLiteral("#ff00ff"));
  // Return in the field applies the text as the button does. The hash is dropped and the missing
  // alpha becomes FF, so "#ff00ff" ends as 0xFFFF00FF.
  QTest::keyClick(dialog->field(), Qt::Key_Return);
  ASSERT_TRUE(dialog->isClosed());
  ASSERT_TRUE(waitUntil([&] { return state().color1 == 0xFFFF00FFu; }));
  EXPECT_EQ(view_->colorChip(1)->hexLabel()->text(), "FFFF00FF");

  // Cancel changes nothing.
  QPointer<LogoHexDialog> second = view_->showHexEditDialog(2);
  second->field()->setText(QStringLiteral("80FF0000"));
  QTest::mouseClick(second->cancelButton(), Qt::LeftButton);
  // Without this wait the check below could pass simply because a wrongly sent colour had not been
  // handled yet.
  ASSERT_TRUE(waitUntil([&] { return !bloc().isBusy(); }));
  EXPECT_EQ(state().color2, 0xFF0000FFu);
}

TEST_F(LogoStudioViewTest, TheColourPickerOffersEveryPageAndCopiesAndPastesCodes) {
  open();
  // The task lasts as long as the picker is open. It is held in a variable and not waited for,
  // which lets the test work the dialog in the meantime.
  QCoro::Task<void> picking = view_->pickColor(2);
  auto* picker = window_->findChild<ColorPickerDialog*>();
  ASSERT_NE(picker, nullptr);
  using Page = ColorPickerDialog::Page;
  EXPECT_EQ(picker->pages(), (QList<Page>{Page::primary, Page::accent, Page::blackWhite, Page::custom, Page::wheel}));
  ASSERT_NE(picker->copyButton(), nullptr);
  QTest::mouseClick(picker->copyButton(), Qt::LeftButton);
  // An opaque colour is copied with six digits, so the default 0xFF0000FF becomes "#0000FF".
  EXPECT_EQ(clipboard_.text(), "#0000FF");
  clipboard_.setText(QStringLiteral(" #80112233 "));
  // Blanks and the hash around a pasted code are ignored, and eight digits bring their own alpha,
  // here 80.
  QTest::mouseClick(picker->pasteButton(), Qt::LeftButton);
  EXPECT_EQ(picker->color().rgba(), 0x80112233u);
  // Not a colour code: the colour stays.
  clipboard_.setText(QStringLiteral("hello"));
  QTest::mouseClick(picker->pasteButton(), Qt::LeftButton);
  EXPECT_EQ(picker->color().rgba(), 0x80112233u);
  // The custom page's opacity slider moves the alpha alone.
  picker->showPage(Page::custom);
  ASSERT_EQ(picker->channelSliders().size(), 4);
  // The opacity slider is the last of the four. It starts at 0x80, taken from the pasted
  // 0x80112233, and 255 turns the colour into 0xFF112233 with red, green and blue as they were.
  EXPECT_EQ(picker->channelSliders()[3]->value(), 0x80);
  picker->channelSliders()[3]->setValue(255);
  EXPECT_EQ(picker->color().rgba(), 0xFF112233u);
  shot(QStringLiteral("logo_picker_custom_en_480"));
  QTest::mouseClick(picker->selectButton(), Qt::LeftButton);
  // The chosen colour goes from the picker through the waiting task to the bloc, so it is waited
  // for.
  ASSERT_TRUE(waitUntil([&] { return state().color2 == 0xFF112233u; }));
  EXPECT_EQ(view_->colorChip(2)->hexLabel()->text(), "FF112233");
}

TEST_F(LogoStudioViewTest, ThePriceCountsEveryPictureAndNothingElse) {
  open();
  const double none = view_->estimatedCostDzd();
  bloc().add(ev::SetAttachments{{quelva::StoreAttachment{QStringLiteral("sto_atlas01"), QStringLiteral("Atlas"), {}}}});
  // Asks for the attachments as well as an idle bloc, so that the price is surely read with the
  // store in the state.
  ASSERT_TRUE(waitUntil([&] { return !bloc().isBusy() && !state().attachments.isEmpty(); }));
  EXPECT_EQ(view_->estimatedCostDzd(), none);
  // The lambda is called on the spot. It returns a value, and ASSERT_TRUE works only in functions
  // that return nothing, so EXPECT_TRUE is used inside.
  const double pair = [&] {
    bloc().add(ev::SetAttachments{{quelva::ImageAttachment{logoUrl("ref.png"), {}, {}},
                                   quelva::ImageAttachment{QStringLiteral("pending://1718000000000_1"), {}, {}}}});
    EXPECT_TRUE(waitUntil([&] { return !bloc().isBusy() && state().attachments.size() == 2; }));
    return view_->estimatedCostDzd();
  }();
  EXPECT_GT(pair, none);
  const quelva::AiCalculator calculator;
  EXPECT_DOUBLE_EQ(pair, calculator
                             .estimateImageGeneration(2, QStringLiteral("2K"), QStringLiteral("MEDIA_RESOLUTION_HIGH"),
                                                      QStringLiteral("gemini-3.1-flash-image-preview"))
                             .userCostDzd);
  auto* label = view_->generateButton()->findChild<AiGenerateLabelWithPrice*>();
  ASSERT_NE(label, nullptr);
  // The badge has followed the new attachments without the screen being opened again.
  EXPECT_EQ(label->badge()->text(), moneyText(MoneyForm::aiPrice, pair));
}

TEST_F(LogoStudioViewTest, TheResultCardCopiesAppliesAndGoesBack) {
  open(QSize(1400, 900));
  generateLogo();
  EXPECT_TRUE(view_->resultCard()->isVisibleTo(window_));
  EXPECT_FALSE(view_->progressCard()->isVisibleTo(window_));
  EXPECT_TRUE(view_->generateButton()->isEnabled());
  // The address is known before the picture itself has loaded, so the pixmap needs a wait of its
  // own.
  ASSERT_TRUE(waitUntil([&] { return !view_->resultImage()->pixmap().isNull(); }));
  shot(QStringLiteral("logo_result_en_1400"));

  // Emptied before each action, so that the next text read comes from that action and not from the
  // generation's messages.
  SnackBarQueue::instance().clear();
  view_->copyLink();
  EXPECT_EQ(clipboard_.text(), logoUrl());
  EXPECT_EQ(logoSnackText(), "Link copied.");
  SnackBarQueue::instance().clear();

  // No store yet: told, and no dialog.
  (void)view_->applyToStore();
  EXPECT_EQ(logoSnackText(), "Please select a store first");
  EXPECT_EQ(window_->findChild<LogoStoreDialog*>(), nullptr);
  SnackBarQueue::instance().clear();

  stores = {logoSampleStore("sto_atlas01", "Atlas Shoes", QStringLiteral("Shoes from Oran")),
            logoSampleStore("sto_other", "Other", std::nullopt)};
  QCoro::Task<void> applying = view_->applyToStore();
  auto* dialog = window_->findChild<LogoStoreDialog*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->rows().size(), 2);
  shot(QStringLiteral("logo_store_dialog_en_1400"));
  QTest::mouseClick(dialog->rows().first(), Qt::LeftButton);
  // The checks below do not wait, so they rely on the request and the reload being done by the
  // time this notice is set.
  ASSERT_TRUE(waitUntil([&] { return state().notice.text == LogoStudioNotice::Text::applied; }));
  const auto put = server().lastRequest("PUT", QStringLiteral("/v1/stores/sto_atlas01"));
  ASSERT_TRUE(put);
  // The whole body is compared: the logo's address goes out and no other field of the store.
  EXPECT_EQ(put->json, (fake_platform::Json{{"logoUrl", logoUrl().toStdString()}}));
  EXPECT_EQ(reloads_, 1);
  EXPECT_EQ(logoSnackText(), "Logo set as store logo.");

  // Cancelled: nothing is sent.
  const auto puts = server().requests("PUT", QStringLiteral("/v1/stores/sto_atlas01")).size();
  QCoro::Task<void> again = view_->applyToStore();
  auto* second = window_->findChild<LogoStoreDialog*>();
  ASSERT_NE(second, nullptr);
  QTest::mouseClick(second->cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return window_->findChild<LogoStoreDialog*>() == nullptr; }));
  // Counts are compared because the first, completed choice has already left a request for this
  // store.
  EXPECT_EQ(server().requests("PUT", QStringLiteral("/v1/stores/sto_atlas01")).size(), puts);

  QTest::mouseClick(view_->backButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return !state().resultUrl; }));
  EXPECT_FALSE(view_->resultCard()->isVisibleTo(window_));
  EXPECT_FALSE(view_->progressCard()->isVisibleTo(window_));
  EXPECT_FALSE(view_->errorLabel()->isVisibleTo(window_));
  // Going back drops the result but keeps what was typed in the form.
  EXPECT_EQ(view_->logoNameField()->text(), "Atlas");
}

TEST_F(LogoStudioViewTest, AFailedGenerationShowsItsErrorUnderTheForm) {
  open();
  typeForm(QStringLiteral("Atlas"), QStringLiteral("A shoe shop"));
  view_->submit();
  ASSERT_TRUE(waitUntil([&] { return state().generationId && !bloc().isReading() && readings_->sent > 0; }));
  fake_platform::ImageGenerationOutcome failed;
  // Only a status is set and no reason, so the screen is expected to show its general text.
  failed.status = QStringLiteral("failed");
  finish(*state().generationId, failed);
  clock_->advance(2s);
  ASSERT_TRUE(waitUntil([&] { return state().error.has_value(); }));
  EXPECT_TRUE(view_->errorLabel()->isVisibleTo(window_));
  EXPECT_EQ(view_->errorLabel()->text(), "Generation failed");
  EXPECT_FALSE(view_->progressCard()->isVisibleTo(window_));
  EXPECT_TRUE(view_->generateButton()->isEnabled());
}

TEST_F(LogoStudioViewTest, PicturesInArabicAndEnglishNarrowAndWide) {
  // The application's own look, as the running program has it.
  qApp->setStyleSheet(themeStyleSheet(currentTheme(), 1.0, QString()));
  struct Case {
    AppLocale locale;
    const char* name;
    int width;
  };
  // Both languages are shown at both widths, and the suffix keeps the picture files apart, for
  // example logo_form_ar_480.
  for (const Case& c : QList<Case>{{AppLocale::ar, "ar", 480}, {AppLocale::ar, "ar", 1400}, {AppLocale::en, "en", 480},
                                   {AppLocale::en, "en", 1400}}) {
    (void)test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    // Language and direction are both set before open(), so the widgets are built with them from
    // the start.
    QApplication::setLayoutDirection(c.locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    open(QSize(c.width, 900));
    const QString suffix = QStringLiteral("_%1_%2").arg(QLatin1String(c.name)).arg(c.width);
    EXPECT_EQ(view_->logoNameField()->label(),
              c.locale == AppLocale::ar ? QStringLiteral("اسم الشعار") : QStringLiteral("Logo name"));
    auto* label = view_->generateButton()->findChild<AiGenerateLabelWithPrice*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->badge()->currencyLabel(), c.locale == AppLocale::ar ? QStringLiteral("دج") : QStringLiteral("DZD"));
    shot(QStringLiteral("logo_form") + suffix);
    typeForm(QStringLiteral("Atlas"), QStringLiteral("A shoe shop"));
    view_->submit();
    ASSERT_TRUE(waitUntil([&] { return state().generationId && !bloc().isReading(); }));
    shot(QStringLiteral("logo_progress") + suffix);
    fake_platform::ImageGenerationOutcome done;
    done.status = QStringLiteral("completed");
    done.generatedImageUrl = logoUrl();
    finish(*state().generationId, done);
    clock_->advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !view_->resultImage()->pixmap().isNull(); }));
    // Keeps a leftover message from lying over the result in the picture.
    SnackBarQueue::instance().clear();
    shot(QStringLiteral("logo_result") + suffix);
  }
  // The direction and the style sheet belong to the application, not to the window, and TearDown
  // does not touch them, so they are put back here.
  QApplication::setLayoutDirection(Qt::LeftToRight);
  qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace ravureda::logo_test
