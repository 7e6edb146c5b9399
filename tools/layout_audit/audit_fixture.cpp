#include "tools/layout_audit/audit_fixture.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace layout_audit {

namespace {

// Paints each row's text into a box of 80 pixels, as it comes: a long one
// is cut where the box ends.
class FixtureNarrowDelegate final : public QAbstractItemDelegate {
 public:
  using QAbstractItemDelegate::QAbstractItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect box(option.rect.right() - 80, option.rect.top(), 80, option.rect.height());
    painter->drawText(box, Qt::AlignVCenter | Qt::AlignRight, index.data().toString());
  }
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, 28}; }
};

QLabel* fixtureLabel(const QString& text, const char* name) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

std::unique_ptr<QWidget> buildAuditFixture() {
  const auto& texts = ravureda::LocaleSettings::instance().currentTranslations().g();
  auto window = std::make_unique<QWidget>();
  window->setObjectName(QStringLiteral("auditFixture"));
  window->setLayoutDirection(Qt::RightToLeft);
  window->resize(420, 460);
  auto* column = new QVBoxLayout(window.get());

  column->addWidget(fixtureLabel(texts.preview(), "fixtureTitle"));
  // Planted: a label narrower than its text, neither elided nor wrapped.
  QLabel* cut = fixtureLabel(texts.somethingWentWrong(), "fixtureCutLabel");
  cut->setFixedWidth(90);
  column->addWidget(cut);
  // Right: a long text that wraps.
  QLabel* wrapped = fixtureLabel(texts.allowPhotosAccess(), "fixtureWrappedLabel");
  wrapped->setWordWrap(true);
  column->addWidget(wrapped);

  // Planted: a row held left to right in Arabic.
  auto* ltrRow = new QWidget;
  ltrRow->setObjectName(QStringLiteral("fixtureLtrRow"));
  ltrRow->setLayoutDirection(Qt::LeftToRight);
  auto* ltrItems = new QHBoxLayout(ltrRow);
  ltrItems->addWidget(fixtureLabel(texts.edit(), "fixtureLtrFirst"));
  ltrItems->addWidget(fixtureLabel(texts.back(), "fixtureLtrSecond"));
  ltrItems->addStretch();
  column->addWidget(ltrRow);
  // Right: the same row mirrored.
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("fixtureRow"));
  auto* items = new QHBoxLayout(row);
  items->addWidget(fixtureLabel(texts.edit(), "fixtureRowFirst"));
  items->addWidget(fixtureLabel(texts.back(), "fixtureRowSecond"));
  items->addStretch();
  column->addWidget(row);

  // Planted: a wire name shown as it travels. Right: a name from data.
  column->addWidget(fixtureLabel(QStringLiteral("pending"), "fixtureRawKey"));
  auto* name = new ravureda::DataLabel(QStringLiteral("Caftan brodé"));
  name->setObjectName(QStringLiteral("fixtureDataName"));
  column->addWidget(name);

  // Planted: an amount with grouping. Right: one as received.
  column->addWidget(fixtureLabel(QStringLiteral("27,100 DA"), "fixtureAmount"));
  column->addWidget(fixtureLabel(QStringLiteral("27100 DA"), "fixtureAmountPlain"));

  // Right: a button's icon at its label's right.
  auto* button = new QPushButton(texts.save());
  button->setObjectName(QStringLiteral("fixtureButton"));
  button->setIcon(ravureda::lineIcon(ravureda::LineIcon::check, Qt::black, 16));
  column->addWidget(button);

  // Planted: the delegate cuts the first row's text; the second fits.
  auto* list = new QListView;
  list->setObjectName(QStringLiteral("fixtureList"));
  auto* model = new QStringListModel({texts.somethingWentWrong(), texts.save()}, list);
  list->setModel(model);
  list->setItemDelegate(new FixtureNarrowDelegate(list));
  list->setFixedHeight(70);
  column->addWidget(list);
  column->addStretch();
  return window;
}

}  // namespace layout_audit
