#include "tools/layout_audit/audit_fixture.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/painted_shape.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/trailing_icon.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>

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

// An amount isolated in its own direction in a right-to-left row, painted
// as the runs a font fallback splits it into (the digits from one face, the
// letters from another): the isolate's marks at its two ends, the figure,
// then the sign. They read from left to right.
class FixtureIsolatedAmount final : public QWidget {
 public:
  FixtureIsolatedAmount(QString figure, QString sign) : figure_(std::move(figure)), sign_(std::move(sign)) {
    setFixedHeight(28);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setLayoutDirection(Qt::RightToLeft);
    const QFontMetrics metrics(font());
    const int y = (height() + metrics.ascent() - metrics.descent()) / 2;
    int x = width() - metrics.horizontalAdvance(figure_ + sign_) - 8;
    painter.drawText(QPoint(x, y), QString(u'\u2069'));
    painter.drawText(QPoint(x, y), figure_);
    x += metrics.horizontalAdvance(figure_);
    painter.drawText(QPoint(x, y), sign_);
    x += metrics.horizontalAdvance(sign_);
    painter.drawText(QPoint(x, y), QString(u'\u2068'));
  }

 private:
  QString figure_;
  QString sign_;
};

// A list's row as painted rows are: its text at the start (the painter
// mirrors a leading alignment), and its menu ("⋮") at the end, on the left
// in right to left.
class FixtureMenuRow final : public QWidget {
 public:
  explicit FixtureMenuRow(QString text) : text_(std::move(text)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawText(rect().adjusted(36, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeading, text_);
    ravureda::paintLineIcon(painter, QRectF(8, 2, 20, 20), ravureda::LineIcon::moreVertical, Qt::black);
  }

 private:
  QString text_;
};

// A name from data painted at a side given by the painter's direction (a
// leading or trailing alignment), as a card paints its title.
class FixturePaintedName final : public QWidget {
 public:
  FixturePaintedName(QString name, Qt::Alignment side) : name_(std::move(name)), side_(side) { setFixedHeight(24); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    ravureda::drawDataText(painter, rect().adjusted(8, 0, -8, 0), int(side_ | Qt::AlignVCenter), name_);
  }

 private:
  QString name_;
  Qt::Alignment side_;
};

// An amount painted as it comes, not isolated, in a right-to-left line:
// "23000 DA" shows as "DA 23000", the blank between the figure and the sign
// being of the line's direction, and reads from the right as it was written.
class FixturePaintedAmount final : public QWidget {
 public:
  explicit FixturePaintedAmount(QString amount) : amount_(std::move(amount)) { setFixedHeight(24); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeading | Qt::AlignVCenter, amount_);
  }

 private:
  QString amount_;
};

QLabel* fixtureLabel(const QString& text, const char* name) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// An opaque band held over the lower part of a scroll area, as a bottom bar
// or an edge fade lies over a page.
class FixtureBand final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkGray); }
};

// A scroll area 300 by 60 pixels over a column of `rows` 24 pixels high,
// with a band held over it at `band`.
QScrollArea* fixtureScrollWithBand(const QList<QWidget*>& rows, const char* name, const QRect& band) {
  auto* area = new QScrollArea;
  area->setObjectName(QString::fromLatin1(name));
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setFixedSize(300, 60);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (QWidget* row : rows) {
    row->setFixedHeight(24);
    column->addWidget(row);
  }
  content->setFixedSize(300, static_cast<int>(rows.size()) * 24);
  area->setWidget(content);
  auto* over = new FixtureBand(area);
  over->setObjectName(QStringLiteral("fixtureBand"));
  over->setGeometry(band);
  return area;
}

// The band over the last 24 pixels, over a column of `rows` labels; the
// last label is `lastName`.
QScrollArea* fixtureBandedScroll(const QStringList& rows, const char* name, const char* lastName) {
  QList<QWidget*> labels;
  for (qsizetype i = 0; i < rows.size(); ++i)
    labels.append(fixtureLabel(rows[i], i + 1 == rows.size() ? lastName : "fixtureScrolledRow"));
  return fixtureScrollWithBand(labels, name, QRect(0, 36, 300, 24));
}

// A chip of data, white on dark green, and right after it a button's word in
// dark green on the white card, as a card's delegate paints them: the chip's
// closing isolate mark is a run of no width at the chip's end.
class FixtureChipRow final : public QWidget {
 public:
  explicit FixtureChipRow(QString word) : word_(std::move(word)) {
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(32);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QString name = QStringLiteral("Caftan");
    const QRect chip(8, 4, fontMetrics().horizontalAdvance(name) + 16, 24);
    painter.fillRect(chip, QColor(0x1f, 0x5f, 0x1f));
    painter.setPen(Qt::white);
    const QRect drawn = ravureda::drawDataText(painter, chip.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setPen(QColor(0x1f, 0x5f, 0x1f));
    painter.drawText(QRect(drawn.right() + 6, 4, 200, 24), Qt::AlignLeft | Qt::AlignVCenter, word_);
  }

 private:
  QString word_;
};

// A text whose label stands across the lower edge of a scroll area's view,
// its upper third shown, above a strip of `strip` as tall as the rest of it:
// what shows of it lies on the label's own ground, the strip is not behind it.
QWidget* fixtureEdgeOfView(const char* name, const QString& text, const QString& labelStyle, const QColor& strip) {
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* area = new QScrollArea;
  area->setObjectName(QString::fromLatin1(name));
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setFixedHeight(57);
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  QLabel* first = fixtureLabel(text, "fixtureEdgeFirst");
  first->setFixedHeight(40);
  rows->addWidget(first);
  QLabel* across = fixtureLabel(text, "fixtureEdgeRow");
  across->setFixedHeight(40);
  across->setStyleSheet(labelStyle);
  rows->addWidget(across);
  content->setFixedSize(190, 80);
  area->setWidget(content);
  column->addWidget(area);
  auto* below = new QWidget;
  below->setAutoFillBackground(true);
  QPalette palette = below->palette();
  palette.setColor(QPalette::Window, strip);
  below->setPalette(palette);
  below->setFixedHeight(40);
  column->addWidget(below);
  return holder;
}

// A pedestal declared as a shape it paints: the whole box, or only a cap of
// `cap` pixels at its top, as a path that lost its lower side fills it.
class FixturePedestal final : public QWidget {
 public:
  explicit FixturePedestal(int cap = 0) : cap_(cap) {
    ravureda::declarePaintedShape(*this);
    setFixedSize(70, 60);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(cap_ > 0 ? QRect(0, 0, width(), cap_) : rect(), QColor(0xcd, 0x7f, 0x32));
  }

 private:
  int cap_;
};

// A wrapped text of three lines or more at a width of 150 pixels in a box
// two lines high that cuts its child; and three lines in a label as high as
// the first two, set at its top: the third is drawn wholly below.
QHBoxLayout* fixtureWrappedInTwoLines(const QString& text, const QStringList& lines3) {
  auto* row = new QHBoxLayout;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("fixtureTwoLineBox"));
  QLabel* inBox = fixtureLabel(text, "fixtureCutByParent");
  inBox->setParent(box);
  inBox->setWordWrap(true);
  inBox->ensurePolished();
  const int lines = 2 * inBox->fontMetrics().lineSpacing();
  inBox->setGeometry(0, 0, 150, inBox->heightForWidth(150));
  box->setFixedSize(150, lines);
  row->addWidget(box);
  QLabel* capped = fixtureLabel(lines3.join(u'\n'), "fixtureLinesLost");
  capped->setAlignment(Qt::AlignTop | Qt::AlignLeading);
  QLabel probe(lines3.mid(0, 2).join(u'\n'));
  probe.ensurePolished();
  capped->setFixedSize(150, probe.sizeHint().height());
  row->addWidget(capped);
  row->addStretch();
  return row;
}

// A bar of tabs in a box of `width` pixels (0: the bar's own) that cuts its
// child: the bar takes the width its tabs ask for and shows no scroll
// arrows, so what passes the box's edge is lost, the last tab's label with it.
QWidget* fixtureTabsInBox(const QStringList& tabs, const char* name, int width) {
  auto* box = new QWidget;
  box->setObjectName(QString::fromLatin1(name));
  auto* bar = new QTabBar(box);
  bar->setUsesScrollButtons(false);
  bar->setElideMode(Qt::ElideNone);
  bar->setExpanding(false);
  for (const QString& tab : tabs) bar->addTab(tab);
  bar->setGeometry(QRect(QPoint(0, 0), bar->sizeHint()));
  box->setFixedSize(width > 0 ? width : bar->sizeHint().width(), bar->sizeHint().height());
  return box;
}

}  // namespace

std::unique_ptr<QWidget> buildAuditFixture() {
  const auto& texts = ravureda::LocaleSettings::instance().currentTranslations().g();
  auto window = std::make_unique<QWidget>();
  window->setObjectName(QStringLiteral("auditFixture"));
  window->setLayoutDirection(Qt::RightToLeft);
  window->resize(420, 900);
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
  // Planted: a wrapped text of three lines or more in a box two lines high
  // that shows the first two, the label whole in the box's child; and a
  // label whose own box holds two of its three lines, set at its top (a
  // label capped at two lines that wraps its cut text once more).
  column->addLayout(fixtureWrappedInTwoLines(texts.allowPhotosAccess() + u' ' + texts.somethingWentWrong(),
                                             {texts.edit(), texts.back(), texts.save()}));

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

  // Right: a name from data painted at the start, on the right. Planted:
  // one painted at the end, on the left.
  auto* leadingName = new FixturePaintedName(QStringLiteral("متجر الواحة"), Qt::AlignLeading);
  leadingName->setObjectName(QStringLiteral("fixturePaintedAtStart"));
  column->addWidget(leadingName);
  auto* trailingName = new FixturePaintedName(QStringLiteral("متجر الواحة"), Qt::AlignTrailing);
  trailingName->setObjectName(QStringLiteral("fixturePaintedAtEnd"));
  column->addWidget(trailingName);

  // Planted: a wire name shown as it travels. Right: a name from data, at
  // the row's start (the right). Planted: the same name in a plain label,
  // laid out in its own direction and so at the left.
  const auto atStart = [](QLabel* label) {
    ravureda::placeDataTextAtStart(*label);
    return label;
  };
  column->addWidget(atStart(fixtureLabel(QStringLiteral("pending"), "fixtureRawKey")));
  auto* name = new ravureda::DataLabel(QStringLiteral("Caftan brodé"));
  name->setObjectName(QStringLiteral("fixtureDataName"));
  column->addWidget(name);
  column->addWidget(fixtureLabel(QStringLiteral("Caftan brodé"), "fixtureDataAtTheLeft"));

  // Planted: a text of the English tables in the Arabic window.
  column->addWidget(atStart(fixtureLabel(ravureda::TranslationsEn().g().preview(), "fixtureOtherLanguage")));

  // Planted: an amount with grouping. Right: one as received, and one
  // painted in a right-to-left line.
  column->addWidget(atStart(fixtureLabel(QStringLiteral("27,100 DA"), "fixtureAmount")));
  column->addWidget(atStart(fixtureLabel(QStringLiteral("27100 DA"), "fixtureAmountPlain")));
  auto* paintedAmount = new FixturePaintedAmount(QStringLiteral("23000 DA"));
  paintedAmount->setObjectName(QStringLiteral("fixturePaintedAmount"));
  column->addWidget(paintedAmount);
  // Right: an amount isolated in a right-to-left row, and one below the
  // window's edge (it does not show).
  auto* isolated = new FixtureIsolatedAmount(QStringLiteral("3100"), QStringLiteral("DA"));
  isolated->setObjectName(QStringLiteral("fixtureIsolatedAmount"));
  column->addWidget(isolated);
  QLabel* below = fixtureLabel(QStringLiteral("27,100 DA"), "fixtureAmountBelowWindow");
  below->setParent(window.get());
  below->move(0, 5000);

  // Right: a button's icon at its label's right, its border down both sides.
  auto* button = new QPushButton(texts.save());
  button->setObjectName(QStringLiteral("fixtureButton"));
  button->setIcon(ravureda::lineIcon(ravureda::LineIcon::check, Qt::black, 16));
  button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid black; border-radius: 8px; padding: 6px 12px; }"));
  column->addWidget(button);

  // Right: a forward arrow closing its label. Planted: one declared so but
  // laid out in the window's direction, its arrow leading.
  auto* arrows = new QHBoxLayout;
  auto* next = new QPushButton(texts.next());
  next->setObjectName(QStringLiteral("fixtureTrailingIcon"));
  ravureda::setTrailingIcon(*next, ravureda::lineIcon(ravureda::LineIcon::chevron, Qt::black, 16),
                            Qt::RightToLeft);
  arrows->addWidget(next);
  auto* leading = new QPushButton(texts.next());
  leading->setObjectName(QStringLiteral("fixtureTrailingIconLeads"));
  ravureda::setTrailingIcon(*leading, ravureda::lineIcon(ravureda::LineIcon::chevron, Qt::black, 16),
                            Qt::RightToLeft);
  leading->setLayoutDirection(Qt::RightToLeft);
  arrows->addWidget(leading);
  arrows->addStretch();
  column->addLayout(arrows);

  // Planted: the delegate cuts the first row's text; the second fits.
  auto* list = new QListView;
  list->setObjectName(QStringLiteral("fixtureList"));
  auto* model = new QStringListModel({texts.somethingWentWrong(), texts.save()}, list);
  list->setModel(model);
  list->setItemDelegate(new FixtureNarrowDelegate(list));
  list->setFixedHeight(70);
  column->addWidget(list);

  // Right: rows pass under the band while more of them scroll up from
  // under it. Planted: the last row under the band with nothing more to come.
  column->addWidget(fixtureBandedScroll({texts.edit(), texts.back(), texts.save(), texts.preview()}, "fixtureLongScroll",
                                        "fixtureLongScrollLast"));
  column->addWidget(fixtureBandedScroll({texts.edit(), texts.save()}, "fixtureShortScroll", "fixtureCoveredLast"));
  // Planted: a round button floating over the first row of a column that
  // scrolls on: the row is under it at rest.
  QScrollArea* floating = fixtureBandedScroll({texts.edit(), texts.back(), texts.save(), texts.preview()},
                                              "fixtureFloatingScroll", "fixtureFloatingLast");
  floating->findChild<QWidget*>(QStringLiteral("fixtureBand"), Qt::FindDirectChildrenOnly)->setGeometry(250, 0, 50, 24);
  floating->widget()->findChildren<QLabel*>().first()->setObjectName(QStringLiteral("fixtureFloatingCovered"));
  column->addWidget(floating);

  // Planted: a round button floating over the menu of a list's first row
  // at rest, the list scrolling on. Right: the menus of the rows beside it.
  QList<QWidget*> menuRows;
  for (const QString& text : {texts.edit(), texts.back(), texts.save(), texts.preview()}) {
    menuRows.append(new FixtureMenuRow(text));
    menuRows.last()->setObjectName(QStringLiteral("fixtureMenuRow"));
  }
  menuRows.first()->setObjectName(QStringLiteral("fixtureMenuCovered"));
  QScrollArea* menus = fixtureScrollWithBand(menuRows, "fixtureRowMenus", QRect(0, 0, 36, 24));
  column->addWidget(menus);

  // Planted: a faint label over a column scrolled on, whose ground passes
  // beyond the top of its view: it does not hide the label there.
  QLabel* aboveScrolled = fixtureLabel(texts.save(), "fixtureAboveScrolled");
  aboveScrolled->setStyleSheet(QStringLiteral("QLabel { color: #ffffff; background: #f1f1f1; }"));
  column->addWidget(aboveScrolled);
  auto* ground = new QWidget;
  ground->setObjectName(QStringLiteral("fixtureScrolledColumn"));
  ground->setAttribute(Qt::WA_StyledBackground);
  ground->setStyleSheet(QStringLiteral("#fixtureScrolledColumn { background: #1f5f1f; }"));
  ground->setFixedSize(300, 120);
  auto* scrolled = new QScrollArea;
  scrolled->setObjectName(QStringLiteral("fixtureScrolledOn"));
  scrolled->setFrameShape(QFrame::NoFrame);
  scrolled->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrolled->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrolled->setFixedSize(300, 40);
  scrolled->setWidget(ground);
  QScrollBar* bar = scrolled->verticalScrollBar();
  QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar] { bar->setValue(bar->maximum()); });
  column->addWidget(scrolled);

  // Planted: a white label on a near-white ground, and a disabled button
  // whose label is as faint. Right: a large title in a grey that reads at
  // its size (3.5:1), not at body size.
  QLabel* faint = fixtureLabel(texts.preview(), "fixtureLowContrast");
  faint->setStyleSheet(QStringLiteral("QLabel { color: #ffffff; background: #f1f1f1; }"));
  column->addWidget(faint);
  // Planted: as faint, under a see-through overlay over its box (a scroll
  // fade, a floating bar's frame): what shows through it is read.
  auto* overlaid = new QWidget;
  overlaid->setObjectName(QStringLiteral("fixtureOverlaid"));
  QLabel* underOverlay = fixtureLabel(texts.edit(), "fixtureUnderOverlay");
  underOverlay->setParent(overlaid);
  underOverlay->setStyleSheet(QStringLiteral("QLabel { color: #ffffff; background: #f1f1f1; }"));
  underOverlay->adjustSize();
  overlaid->setFixedSize(underOverlay->size());
  auto* seeThrough = new QWidget(overlaid);
  seeThrough->setObjectName(QStringLiteral("fixtureSeeThrough"));
  seeThrough->setAttribute(Qt::WA_TransparentForMouseEvents);
  seeThrough->setGeometry(underOverlay->geometry());
  seeThrough->raise();
  column->addWidget(overlaid);
  auto* disabled = new QPushButton(texts.save());
  disabled->setObjectName(QStringLiteral("fixtureDisabledLowContrast"));
  disabled->setStyleSheet(QStringLiteral("QPushButton { color: #d0d0d0; background: #ffffff; border: none; }"));
  disabled->setEnabled(false);
  column->addWidget(disabled);
  // Right: white on a dark ground, a white strip past the view's edge.
  // Planted: white on a near-white ground, a black strip past the edge.
  auto* edges = new QHBoxLayout;
  edges->addWidget(fixtureEdgeOfView("fixtureEdgeReadable", texts.save(),
                                     QStringLiteral("QLabel { color: #ffffff; background: #1f5f1f; }"), Qt::white));
  edges->addWidget(fixtureEdgeOfView("fixtureEdgeFaint", texts.save(),
                                     QStringLiteral("QLabel { color: #ffffff; background: #f1f1f1; }"), Qt::black));
  column->addLayout(edges);
  // Right: the word after the chip in its own pen.
  auto* chipRow = new FixtureChipRow(QStringLiteral("# ") + texts.save());
  chipRow->setObjectName(QStringLiteral("fixtureChipRow"));
  column->addWidget(chipRow);
  QLabel* large = fixtureLabel(texts.preview(), "fixtureLargeGrey");
  large->setStyleSheet(QStringLiteral("QLabel { color: #8a8a8a; background: #ffffff; font-size: 24px; }"));
  column->addWidget(large);

  // The seed as text: on the white card (the design's allow-list lets it
  // stand there), and on the seed's tonal veil over the dark surface, where
  // it reads faintly (4.2:1) and nothing lets it stand.
  auto* seeds = new QHBoxLayout;
  QLabel* seedOnCard = fixtureLabel(texts.save(), "fixtureSeedOnCard");
  seedOnCard->setStyleSheet(QStringLiteral("QLabel { color: #18ac18; background: #ffffff; }"));
  seeds->addWidget(seedOnCard);
  QLabel* seedOnVeil = fixtureLabel(texts.save(), "fixtureSeedOnVeil");
  seedOnVeil->setStyleSheet(QStringLiteral("QLabel { color: #18ac18; background: #1b391b; }"));
  seeds->addWidget(seedOnVeil);
  seeds->addStretch();
  column->addLayout(seeds);

  // Planted: a button narrower than its label.
  auto* squeezed = new QPushButton(texts.somethingWentWrong());
  squeezed->setObjectName(QStringLiteral("fixtureSqueezedButton"));
  squeezed->setFixedWidth(70);
  column->addWidget(squeezed, 0, Qt::AlignRight);
  // Right: a button whose padding gives way while its label shows whole.
  auto* tight = new QPushButton(texts.back());
  tight->setObjectName(QStringLiteral("fixtureTightButton"));
  tight->setFixedWidth(tight->fontMetrics().horizontalAdvance(texts.back()) + 6);
  column->addWidget(tight, 0, Qt::AlignRight);

  // Planted: a tab bar wider than the box that shows it, its last tab's
  // label past the box's edge. Right: the same tabs in a box that holds them.
  auto* tabRows = new QHBoxLayout;
  const QStringList tabs{texts.edit(), texts.back(), texts.somethingWentWrong()};
  tabRows->addWidget(fixtureTabsInBox(tabs, "fixtureTabsCut", 150));
  tabRows->addStretch();
  column->addLayout(tabRows);
  column->addWidget(fixtureTabsInBox(tabs, "fixtureTabsWhole", 0), 0, Qt::AlignRight);

  // Planted: a pedestal that paints only its 8 px cap. Right: one painted whole.
  auto* pedestals = new QHBoxLayout;
  auto* capOnly = new FixturePedestal(8);
  capOnly->setObjectName(QStringLiteral("fixtureUnpaintedShape"));
  pedestals->addWidget(capOnly);
  auto* whole = new FixturePedestal;
  whole->setObjectName(QStringLiteral("fixturePaintedShape"));
  pedestals->addWidget(whole);
  pedestals->addStretch();
  column->addLayout(pedestals);
  column->addStretch();
  return window;
}

void showFixtureSnackBar(QWidget& fixture) {
  const QString text = ravureda::LocaleSettings::instance().currentTranslations().g().preview();
  ravureda::SnackbarContextX::showSnackBar(
      &fixture,
      [text](const ravureda::SnackBarLook&) -> QWidget* {
        auto* label = new QLabel(text);
        label->setObjectName(QStringLiteral("fixtureSnackLowContrast"));
        label->setStyleSheet(QStringLiteral("color: #ffffff;"));
        return label;
      },
      std::nullopt, QColor::fromRgb(0x69b867));
}

void showFixtureColumnsMenu(QWidget& fixture) {
  const auto& texts = ravureda::LocaleSettings::instance().currentTranslations().g();
  auto* menu = new QMenu(&fixture);
  menu->setObjectName(QStringLiteral("fixtureColumnsMenu"));
  const QStringList words{texts.edit(), texts.back(), texts.save(), texts.preview()};
  for (int i = 0; i < 400; ++i) menu->addAction(words[i % words.size()]);
  menu->popup(fixture.mapToGlobal(QPoint(0, 0)));
}

}  // namespace layout_audit
