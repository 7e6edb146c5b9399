#include "quelva_ravureda/src/widgets/form_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_click.h"
#include "timing/test_clock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <stdexcept>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using quelva::QuelvaValidationException;
using quelva::QuelvaViolation;

// The form of the tests: a name field that must not be empty and an e-mail
// field, whose server messages come back on "email".
QWidget* nameAndEmailFields(FormKey& key) {
  auto* fields = new QWidget;
  auto* column = new QVBoxLayout(fields);
  column->addWidget(new FormTextField(key, QStringLiteral("Name"), QStringLiteral("name"), [](const QString& text) {
    return text.trimmed().isEmpty() ? std::optional<QString>(QStringLiteral("Required")) : std::nullopt;
  }));
  column->addWidget(new FormTextField(key, QStringLiteral("E-mail"), QStringLiteral("email")));
  return fields;
}

FormTextField* field(QWidget* root, const char* name) {
  return root->findChild<FormTextField*>(QStringLiteral("formField_") + QLatin1String(name));
}

QuelvaValidationException emailTaken() {
  return QuelvaValidationException(QList<QuelvaViolation>{
      {QStringLiteral("The email has already been taken"), QStringLiteral("unique"), QStringLiteral("email")}});
}

class FormDialogTest : public ::testing::Test {
 protected:
  common_views_test::CommonViewsWindow screen{AppLocale::en};
  timing::TestClock clock;
  int calls = 0;

  // A submit that takes one second on the test clock, then gives `value` or
  // throws what `failure` holds.
  FormShell::Submit slowSubmit(QVariant value, std::function<void()> failure = {}) {
    return [this, value, failure]() -> QCoro::Task<QVariant> {
      ++calls;
      co_await timing::clock().sleep(1s);
      if (failure) failure();
      co_return value;
    };
  }
  FormDialog* open(FormShell::Submit submit, bool closeOnSuccess = true) {
    FormDialog::Options options;
    options.form.title = QStringLiteral("New member");
    options.form.builder = nameAndEmailFields;
    options.form.onSubmit = std::move(submit);
    options.form.closeOnSuccess = closeOnSuccess;
    return new FormDialog(&screen.window, std::move(options));
  }
  void fillName(QWidget* root) { field(root, "name")->edit()->setText(QStringLiteral("Amina")); }
  void finish() {
    clock.advance(1s);
    QApplication::processEvents();
  }
};

// Only the merchant's edits make a draft: what the program fills in while
// the dialog opens does not, and a field the form adds later counts as soon
// as it is there. The draft is named by the dialog's title.
TEST_F(FormDialogTest, TheMerchantsEditsMakeTheDraftThatQuittingNames) {
  QPointer<FormDialog> dialog = open(slowSubmit(QStringLiteral("mem_1")));
  dialog->show();
  fillName(dialog);
  EXPECT_FALSE(dialog->holdsDraft());
  EXPECT_TRUE(OpenDrafts::instance().lost().isEmpty());

  auto* added = new QCheckBox(QStringLiteral("Admin"));
  field(dialog, "email")->parentWidget()->layout()->addWidget(added);
  QApplication::processEvents();
  added->setChecked(true);
  EXPECT_FALSE(dialog->holdsDraft()) << "set by the program";
  test_support::clickThroughWindow(added, QPoint(8, added->height() / 2));
  ASSERT_FALSE(added->isChecked());
  EXPECT_TRUE(dialog->holdsDraft());
  EXPECT_EQ(OpenDrafts::instance().lost(),
            QStringList{QStringLiteral("The form \u201c\u2068New member\u2069\u201d you are filling in")});

  dialog->dismiss();
  EXPECT_TRUE(OpenDrafts::instance().lost().isEmpty());
}

TEST_F(FormDialogTest, ADoubleClickOnSaveSubmitsOnceAndClosesWithTheValue) {
  QPointer<FormDialog> dialog = open(slowSubmit(QStringLiteral("mem_1")));
  fillName(dialog);
  std::optional<QVariant> result;
  QObject::connect(dialog, &FormDialog::closed, &screen.window, [&] { result = dialog->result(); });
  QPushButton* save = dialog->shell().submitButton();
  QTest::mouseDClick(save, Qt::LeftButton);
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dialog->shell().status(), FutureStatus::inProgress);
  finish();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->toString(), QStringLiteral("mem_1"));
}

TEST_F(FormDialogTest, AnInvalidFieldSendsNothing) {
  FormDialog* dialog = open(slowSubmit(1));
  dialog->shell().submit();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(field(dialog, "name")->message(), QStringLiteral("Required"));
  EXPECT_EQ(dialog->shell().status(), FutureStatus::initial);
  dialog->dismiss();
}

TEST_F(FormDialogTest, ServerMessagesStayUntilTheNextAttemptEndsAndFieldsKeepTheirText) {
  bool fail = true;
  FormDialog* dialog = open(slowSubmit(QStringLiteral("ok"), [&] {
    if (fail) throw emailTaken();
  }));
  fillName(dialog);
  field(dialog, "email")->edit()->setText(QStringLiteral("amina@example.dz"));
  dialog->shell().submit();
  finish();
  EXPECT_EQ(dialog->shell().status(), FutureStatus::error);
  ASSERT_NE(dialog->shell().errorAlert(), nullptr);
  EXPECT_EQ(dialog->shell().errorAlert()->titleLabel()->text(), QStringLiteral("The email has already been taken"));
  EXPECT_EQ(field(dialog, "email")->message(), QStringLiteral("The email has already been taken"));
  EXPECT_EQ(field(dialog, "email")->text(), QStringLiteral("amina@example.dz"));
  QApplication::processEvents();
  test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("form_dialog_errors_en"));

  // A second attempt keeps the old messages on screen while it runs.
  fail = false;
  QPointer<FormDialog> open = dialog;
  dialog->shell().submit();
  EXPECT_NE(dialog->shell().errorAlert(), nullptr);
  finish();
  EXPECT_TRUE(open.isNull() || open->isClosed());
}

TEST_F(FormDialogTest, OtherFailuresShowTheGenericTextOnly) {
  FormDialog* dialog = open(slowSubmit(1, [] { throw std::runtime_error("socket closed at 10.0.0.4"); }));
  fillName(dialog);
  dialog->shell().submit();
  finish();
  ASSERT_TRUE(dialog->shell().error().has_value());
  EXPECT_EQ(dialog->shell().error()->messages(), QStringList{QStringLiteral("Something went wrong, please try again.")});
  EXPECT_FALSE(dialog->shell().error()->errors().front().field.has_value());
  // Usable again.
  dialog->shell().submit();
  EXPECT_EQ(calls, 2);
  dialog->dismiss();
}

TEST_F(FormDialogTest, WithoutCloseOnSuccessItStaysOpenAndBusy) {
  FormDialog* dialog = open(slowSubmit(1), false);
  fillName(dialog);
  dialog->shell().submit();
  finish();
  EXPECT_FALSE(dialog->isClosed());
  EXPECT_EQ(dialog->shell().status(), FutureStatus::inProgress);
  dialog->dismiss();
}

TEST_F(FormDialogTest, FullScreenOnlyBelow600WhenAsked) {
  for (const auto& [width, fullscreen] : {std::pair{599, true}, std::pair{600, false}}) {
    screen.window.resize(width, 700);
    FormDialog::Options options;
    options.form.builder = nameAndEmailFields;
    options.form.onSubmit = slowSubmit(1);
    options.fullscreenOnMobile = true;
    auto* dialog = new FormDialog(&screen.window, std::move(options));
    EXPECT_EQ(dialog->isFullscreen(), fullscreen) << width;
    dialog->dismiss();
  }
}

// A title longer than its row takes a second line: it is shown whole.
TEST_F(FormDialogTest, ALongTitleIsShownWhole) {
  screen.window.resize(480, 700);
  FormDialog::Options options;
  options.form.title = QStringLiteral("Paramètres de l'intégration avec le transporteur Yalidine Express");
  options.form.builder = nameAndEmailFields;
  options.form.onSubmit = slowSubmit(1);
  auto* dialog = new FormDialog(&screen.window, std::move(options));
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  auto* title = dialog->findChild<QLabel*>(QStringLiteral("formTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->wordWrap());
  EXPECT_GE(title->height(), title->heightForWidth(title->width()));
  EXPECT_GT(title->height(), title->fontMetrics().lineSpacing() * 3 / 2) << "two lines";
  dialog->dismiss();
}

// The shell's own texts follow a change of language, in the card and in the
// full-screen app bar: a title worded from the tables, Cancel, Save, the
// draft's line on quitting and a field's caption worded from the tables. A
// fixed title or caption stays as given; what was typed stays.
TEST_F(FormDialogTest, ItsOwnTextsFollowAChangeOfLanguageAndAFixedTitleStays) {
  const auto switchTo = [](AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  };
  const auto general = []() -> const auto& { return LocaleSettings::instance().currentTranslations().app().general(); };
  for (const int width : {1000, 500}) {
    SCOPED_TRACE(width);
    screen.window.resize(width, 700);
    for (const bool worded : {true, false}) {
      switchTo(AppLocale::en);
      FormDialog::Options options;
      options.fullscreenOnMobile = true;
      if (worded)
        options.form.title = [] { return LocaleSettings::instance().currentTranslations().app().general().save(); };
      else
        options.form.title = QStringLiteral("Atlas Ads");
      // A field captioned from the tables beside the fixed captions.
      options.form.builder = [](FormKey& key) {
        QWidget* fields = nameAndEmailFields(key);
        fields->layout()->addWidget(new FormTextField(
            key, [] { return LocaleSettings::instance().currentTranslations().app().general().optional(); },
            QStringLiteral("note")));
        return fields;
      };
      options.form.onSubmit = slowSubmit(1);
      QPointer<FormDialog> dialog = new FormDialog(&screen.window, std::move(options));
      dialog->show();
      QApplication::processEvents();
      ASSERT_EQ(dialog->isFullscreen(), width < 600);
      auto* edit = field(dialog, "name")->edit();
      test_support::clickThroughWindow(edit, edit->rect().center());
      QTest::keyClicks(edit, QStringLiteral("Amina"));
      ASSERT_TRUE(dialog->holdsDraft());
      switchTo(AppLocale::fr);
      const QString title = worded ? general().save() : QStringLiteral("Atlas Ads");
      EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("formTitle"))->text(), title) << worded;
      EXPECT_EQ(dialog->shell().cancelButton()->text(), general().cancel());
      EXPECT_EQ(dialog->shell().submitButton()->text(), general().save());
      EXPECT_EQ(OpenDrafts::instance().lost().size(), 1);
      EXPECT_TRUE(OpenDrafts::instance().lost().value(0).contains(title)) << OpenDrafts::instance().lost().value(0).toStdString();
      EXPECT_EQ(field(dialog, "name")->text(), QStringLiteral("Amina"));
      EXPECT_EQ(field(dialog, "name")->label(), QStringLiteral("Name"));
      EXPECT_EQ(field(dialog, "note")->label(), general().optional());
      dialog->dismiss();
    }
  }
  switchTo(AppLocale::en);
}

TEST_F(FormDialogTest, PanelClearsOldMessagesWhenTheNextAttemptStarts) {
  bool fail = true;
  FormPanel* panel = nullptr;
  PanelRoute* route = showPanel(&screen.window, [&](PanelRoute& r) {
    panel = new FormPanel(r, QStringLiteral("Edit store"), nameAndEmailFields, slowSubmit(1, [&] {
                            if (fail) throw emailTaken();
                          }));
    return panel;
  });
  QPointer<PanelRoute> alive(route);
  fillName(panel);
  panel->shell().submit();
  finish();
  ASSERT_NE(panel->shell().errorAlert(), nullptr);
  fail = false;
  panel->shell().submit();
  EXPECT_FALSE(panel->shell().error().has_value());
  finish();
  EXPECT_TRUE(alive.isNull() || alive->isClosed());
  EXPECT_FALSE(route == nullptr);
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

// A switch that hides the part below it, in a form whose sheet the part
// makes tall: turned off, the part goes and the switch stays under the
// pointer that pressed it (the sheet keeps its height while open), and
// turned on again the part comes back in the same room.
TEST_F(FormDialogTest, ASheetKeepsItsHeightWhenAPartOfItHides) {
  screen.window.resize(420, 860);
  QCheckBox* toggle = nullptr;
  QWidget* part = nullptr;
  showPanel(&screen.window, [&](PanelRoute& r) {
    return new FormPanel(r, QStringLiteral("Payments"), [&](FormKey&) -> QWidget* {
      auto* body = new QWidget;
      auto* column = new QVBoxLayout(body);
      toggle = new QCheckBox(QStringLiteral("Enabled"));
      toggle->setChecked(true);
      part = new QLabel(QStringLiteral("Methods"));
      part->setMinimumHeight(300);
      QObject::connect(toggle, &QCheckBox::toggled, part, &QWidget::setVisible);
      column->addWidget(toggle);
      column->addWidget(part);
      return body;
    }, slowSubmit(1));
  });
  // The sheet's entry played out.
  finish();
  ASSERT_TRUE(toggle && toggle->isVisible());
  ASSERT_TRUE(screen.window.findChild<QWidget*>(QStringLiteral("sheetFrame")));
  const QPoint before = toggle->mapTo(&screen.window, QPoint(0, 0));
  for (const bool shown : {false, true}) {
    ASSERT_TRUE(test_support::clickReaches(toggle));
    // The layouts the change asks for, the overlay's placement among them.
    finish();
    finish();
    EXPECT_EQ(part->isVisible(), shown);
    EXPECT_EQ(toggle->mapTo(&screen.window, QPoint(0, 0)), before) << (shown ? "turned on again" : "turned off");
  }
}

}  // namespace
}  // namespace ravureda
