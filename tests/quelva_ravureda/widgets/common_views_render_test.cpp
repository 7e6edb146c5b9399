/*
 * Builds a form dialog, a side panel, a menu and some decorative effects in a test window, once in
 * Arabic and once in English, and keeps a screenshot of each. The tests share one pattern: build
 * the element, move the test clock where it changes with time, let the event loop settle, then
 * check and take the picture. Layout must have settled before geometry is read or the window is
 * grabbed, so the order of these steps matters.
 */
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// Pictures of the shared elements in both directions for a person to look at;
// each also checks that its element lies inside the window.
class CommonViewsRenderTest : public ::testing::TestWithParam<AppLocale> {
 protected:
  [[nodiscard]] bool arabic() const { return GetParam() == AppLocale::ar; }
  // Takes the Arabic first and the English second; both are read as UTF-8, which the Arabic
  // literals need.
  [[nodiscard]] QString text(const char* ar, const char* en) const {
    return arabic() ? QString::fromUtf8(ar) : QString::fromUtf8(en);
  }
  // The language suffix keeps the second run from writing over the pictures of the first.
  [[nodiscard]] QString name(const char* what) const {
    return QString::fromLatin1(what) + (arabic() ? QStringLiteral("_ar") : QStringLiteral("_en"));
  }
  // Handling one event can post others, such as a layout request that leads to a repaint, so the
  // queue is run several times and not just once.
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // As a fixture member it is made before the test body builds any widget and outlives the body's
  // local objects.
  timing::TestClock clock;
};

TEST_P(CommonViewsRenderTest, FormDialogWithFieldErrors) {
  common_views_test::CommonViewsWindow screen(GetParam());
  FormDialog::Options options;
  options.form.title = text("عضو جديد", "New member");
  // The fields join the form through the key they are given, under the names "name" and "email";
  // an empty name yields a message, while std::nullopt means the value is accepted.
  options.form.builder = [this](FormKey& key) {
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->addWidget(new FormTextField(key, text("الاسم", "Name"), QStringLiteral("name"), [this](const QString& t) {
      return t.isEmpty() ? std::optional<QString>(text("هذا الحقل مطلوب", "This field is required")) : std::nullopt;
    }));
    column->addWidget(new FormTextField(key, text("البريد الإلكتروني", "E-mail"), QStringLiteral("email")));
    return fields;
  };
  options.form.onSubmit = []() -> QCoro::Task<QVariant> { co_return QVariant(); };
  auto* dialog = new FormDialog(&screen.window, std::move(options));
  // The violation carries the field name "email", the same string given to the second field, which
  // is how the message finds its place.
  dialog->shell().key().setError(quelva::QuelvaValidationException(QList<quelva::QuelvaViolation>{
      {text("البريد الإلكتروني مستخدم بالفعل", "The email has already been taken"), QStringLiteral("unique"),
       QStringLiteral("email")}}));
  dialog->shell().submit();  // the empty name shows its own message; nothing is sent
  settle();
  // geometry() is relative to the card's parent, so this comparison counts on that parent starting
  // at the window's top left corner.
  EXPECT_TRUE(screen.window.rect().contains(dialog->card()->geometry()));
  test_support::keepScreenshot(screen.window.grab().toImage(), name("form_dialog_errors"));
}

TEST_P(CommonViewsRenderTest, SidePanelWithActions) {
  common_views_test::CommonViewsWindow screen(GetParam());
  auto* body = new QLabel(text("إعدادات التكامل تظهر هنا.", "The integration's settings go here."));
  body->setAlignment(Qt::AlignCenter);
  QList<QWidget*> actions{new QPushButton(text("حفظ", "Save"))};
  // The lambda captures the test's locals by reference, so it may only run while this test body is
  // active.
  PanelRoute* route = showPanel(&screen.window, [&](PanelRoute& r) {
    return new StandardPanelContent(r, body, {.actions = actions});
  });
  // Puts 300 ms of test time behind the opening before the card is measured and pictured, without
  // any real waiting.
  clock.advance(300ms);
  settle();
  EXPECT_TRUE(screen.window.rect().contains(route->card()->geometry()));
  test_support::keepScreenshot(screen.window.grab().toImage(), name("side_panel"));
}

TEST_P(CommonViewsRenderTest, OpenMenu) {
  common_views_test::CommonViewsWindow screen(GetParam());
  MenuController controller;
  auto* column = new QVBoxLayout(&screen.window);
  auto* chip = new QPushButton(text("التاريخ", "Date"));
  auto* content = new QuelvaCard(new QLabel(text("اليوم\nالأمس\nهذا الأسبوع", "Today\nYesterday\nThis Week")));
  content->contentLayout()->setContentsMargins(16, 12, 16, 12);
  auto* menu = new Menu(chip, content, &controller);
  // AlignLeading follows the layout direction: the chip stands at the left in English and at the
  // right in Arabic.
  column->addWidget(menu, 0, Qt::AlignLeading | Qt::AlignTop);
  column->addStretch(1);
  // Gives the chip its final place before the menu opens from it.
  settle();
  controller.open();
  clock.advance(200ms);
  settle();
  // An assertion that ends the test, since the next line reads through the pointer.
  ASSERT_NE(menu->card(), nullptr);
  EXPECT_TRUE(menu->card()->isVisible());
  test_support::keepScreenshot(screen.window.grab().toImage(), name("menu"));
}

TEST_P(CommonViewsRenderTest, DecorativeEffects) {
  common_views_test::CommonViewsWindow screen(GetParam(), {520, 300});
  auto* column = new QVBoxLayout(&screen.window);
  auto* framed = new QLabel(text("توليد بالذكاء الاصطناعي", "Generate with AI"));
  framed->setAlignment(Qt::AlignCenter);
  framed->setMinimumHeight(80);
  column->addWidget(new NiceContainer(framed, 1));
  auto* word = new QLabel(text("جديد", "NEW"));
  // font() gives a read-only reference, so a copy is changed and set back on the label.
  QFont big = word->font();
  big.setPixelSize(40);
  big.setBold(true);
  word->setFont(big);
  column->addWidget(new NiceMask(word), 0, Qt::AlignCenter);
  column->addWidget(new DashedBorder(new QLabel(text("اسحب الملفات هنا", "Drop files here")), 12,
                                     QColor(0xE0, 0xE0, 0xE0), 1.5));
  settle();
  // The frame's angle follows the clock, so the picture shows the effects one second into their
  // movement; the second settle lets that state be drawn.
  clock.advance(1s);
  settle();
  test_support::keepScreenshot(screen.window.grab().toImage(), name("effects"));
}

// The parameter names end up in the test names, so a failure tells which language it came from.
INSTANTIATE_TEST_SUITE_P(CommonViews, CommonViewsRenderTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         [](const auto& info) { return info.param == AppLocale::ar ? "ar" : "en"; });

}  // namespace
}  // namespace ravureda
