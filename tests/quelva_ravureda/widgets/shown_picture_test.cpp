#include "quelva_ravureda/src/widgets/shown_picture.h"

#include "tests/support/ink_span.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace ravureda {
namespace {

// A title painted at its line's start, as the program's painted rows do.
class LeadingTitle final : public QWidget {
 public:
  explicit LeadingTitle(QString text) : text_(std::move(text)) { setFixedHeight(40); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignLeading | Qt::AlignVCenter, text_);
  }

 private:
  QString text_;
};

// A title at the start of its line is at the right of the picture in Arabic
// and at the left in English, whether painted from its own widget or from the
// window holding it, into an image or a pixmap: the window shows it there.
TEST(ShownPicture, ALeadingTitleLandsAtTheSideTheWindowShowsIt) {
  const Qt::LayoutDirection was = QGuiApplication::layoutDirection();
  struct Case {
    const char* name;
    std::function<QImage(QWidget& window, QWidget& title)> paint;
  };
  const auto blank = [](QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
  };
  const std::vector<Case> cases{
      {"the title into an image",
       [&](QWidget&, QWidget& title) {
         QImage image = blank(title.size());
         renderAsShown(title, image, {}, {}, QWidget::DrawChildren);
         return image;
       }},
      {"the window into an image",
       [&](QWidget& window, QWidget& title) {
         QImage image = blank(window.size());
         renderAsShown(window, image, {}, {}, QWidget::DrawChildren);
         return image.copy(QRect(title.mapTo(&window, QPoint(0, 0)), title.size()));
       }},
      {"the title into a pixmap",
       [&](QWidget&, QWidget& title) {
         QPixmap picture(title.size());
         picture.fill(Qt::white);
         renderAsShown(title, picture, {}, {}, QWidget::DrawChildren);
         return picture.toImage();
       }},
  };
  for (const auto& [direction, text] : {std::pair{Qt::RightToLeft, QStringLiteral("سطيف")},
                                        std::pair{Qt::LeftToRight, QStringLiteral("Setif")}}) {
    QGuiApplication::setLayoutDirection(direction);
    QWidget window;
    window.resize(400, 60);
    auto* column = new QVBoxLayout(&window);
    auto* title = new LeadingTitle(text);
    column->addWidget(title);
    window.show();
    window.layout()->activate();
    for (const Case& item : cases) {
      const auto ink = test_support::inkColumns(item.paint(window, *title));
      ASSERT_TRUE(ink) << item.name;
      if (direction == Qt::RightToLeft)
        EXPECT_GT(ink->first, title->width() / 2) << item.name;
      else
        EXPECT_LT(ink->second, title->width() / 2) << item.name;
    }
  }
  QGuiApplication::setLayoutDirection(was);
}

}  // namespace
}  // namespace ravureda
