// The offers list of the product editor at its largest: 500 offers laid out
// as the offers panel of the modifiers panel draws them (the real cards in
// the reorderable list), and one dragged from the top to the end, the cards
// kept and put in the new order as a drop does. The floor beside them: the
// same list of plain cards (title and code, subtitle, price labels).
// Target: under 16 ms each in a release build.

#include "quelva/core/http_client.h"
#include "quelva/products/product.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_lists.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

constexpr int kOffersBenchCount = 500;

QList<quelva::ProductOffer> offersBenchList() {
  QList<quelva::ProductOffer> offers;
  for (int i = 0; i < kOffersBenchCount; ++i) {
    quelva::ProductOffer offer;
    offer.code = QStringLiteral("CODE%1").arg(i, 2, 10, QLatin1Char('0'));
    offer.title = QStringLiteral("Pack of %1").arg(i + 2);
    offer.subtitle = QStringLiteral("Save more when you buy together");
    offer.price = quelva::Number(1500 + i);
    offer.freeShipping = i % 3 == 0;
    offers.append(offer);
  }
  return offers;
}

// A card with the lines an offer card shows: title and code, subtitle, price.
QWidget* offersBenchCard(const quelva::ProductOffer& offer) {
  auto* card = new QWidget;
  auto* column = new QVBoxLayout(card);
  auto* first = new QHBoxLayout;
  first->addWidget(new QLabel(offer.title), 1);
  first->addWidget(new QLabel(offer.code));
  column->addLayout(first);
  if (offer.subtitle) column->addWidget(new QLabel(*offer.subtitle));
  column->addWidget(
      new QLabel(moneyText(MoneyForm::productModifierPrice, offer.price.value_or(0), QStringLiteral("DA"))));
  return card;
}

void BM_ProductOffersLayOutFloor(benchmark::State& state) {
  const QList<quelva::ProductOffer> offers = offersBenchList();
  for (auto _ : state) {
    ReorderableCardList list;
    QList<QWidget*> cards;
    cards.reserve(offers.size());
    for (const quelva::ProductOffer& offer : offers) cards.append(offersBenchCard(offer));
    list.setCards(cards);
    list.resize(420, list.sizeHint().height());
    list.layout()->activate();
    benchmark::DoNotOptimize(list.cards().size());
  }
}
BENCHMARK(BM_ProductOffersLayOutFloor)->Unit(benchmark::kMillisecond);

// The editor holder of a new product whose offers are the 500.
struct OffersBenchEditor {
  quelva::HttpClient client;
  quelva::ProductRepository products{client};
  ProductEditorBloc editor{products, QStringLiteral("sto_atlas01"), std::nullopt};

  OffersBenchEditor() {
    const QList<quelva::ProductOffer> offers = offersBenchList();
    editor.add(product_editor_event::Change{[offers](ProductEditorValues& values) { values.offers = offers; }});
    settle();
  }
  void settle() {
    while (editor.isBusy()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
};

void offersBenchLayOut(ModifierListPanel& panel) {
  panel.resize(420, panel.sizeHint().height());
  panel.layout()->activate();
  panel.cardList()->layout()->activate();
}

// The panel drawn from nothing, as when the modifiers panel opens.
void BM_ProductOffersLayOut(benchmark::State& state) {
  OffersBenchEditor holder;
  for (auto _ : state) {
    ModifierListPanel panel(ModifierListPanel::Kind::offers, holder.editor, {});
    offersBenchLayOut(panel);
    benchmark::DoNotOptimize(panel.cardList()->cards().size());
  }
}
BENCHMARK(BM_ProductOffersLayOut)->Unit(benchmark::kMillisecond);

// A drop: the cards keep their items and go into the new order, the holder
// takes the moved list, and the panel finds nothing to build again.
void BM_ProductOffersMoveOne(benchmark::State& state) {
  OffersBenchEditor holder;
  ModifierListPanel panel(ModifierListPanel::Kind::offers, holder.editor, {});
  offersBenchLayOut(panel);
  for (auto _ : state) {
    panel.move(0, kOffersBenchCount);
    holder.settle();
    panel.render();
    panel.cardList()->layout()->activate();
    benchmark::DoNotOptimize(panel.cardList()->cards().size());
  }
}
BENCHMARK(BM_ProductOffersMoveOne)->Unit(benchmark::kMillisecond);

}  // namespace
