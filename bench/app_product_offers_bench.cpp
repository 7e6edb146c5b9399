// The offers list of the product editor at its largest: 500 offers laid out
// as cards in the reorderable list, and one dragged from the top to the end
// with the list handed its own cards again in the new order, as a drop does.
// Target: under 16 ms each in a release build.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"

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
  column->addWidget(new QLabel(modifierPriceText(offer.price, QStringLiteral("DA"))));
  return card;
}

QList<QWidget*> offersBenchLayOut(ReorderableCardList& list, const QList<quelva::ProductOffer>& offers) {
  QList<QWidget*> cards;
  cards.reserve(offers.size());
  for (const quelva::ProductOffer& offer : offers) cards.append(offersBenchCard(offer));
  list.setCards(cards);
  list.resize(420, list.sizeHint().height());
  list.layout()->activate();
  return cards;
}

// The list drawn from nothing, as when the modifiers panel opens.
void BM_ProductOffersLayOut(benchmark::State& state) {
  const QList<quelva::ProductOffer> offers = offersBenchList();
  for (auto _ : state) {
    ReorderableCardList list;
    benchmark::DoNotOptimize(offersBenchLayOut(list, offers).size());
  }
}
BENCHMARK(BM_ProductOffersLayOut)->Unit(benchmark::kMillisecond);

// A drop: the cards keep their items, so the list gets its own cards back
// in the new order and only the column is laid out again.
void BM_ProductOffersMoveOne(benchmark::State& state) {
  ModifierList<quelva::ProductOffer> offers = offersBenchList();
  ReorderableCardList list;
  ModifierList<QWidget*> cards = offersBenchLayOut(list, *offers);
  for (auto _ : state) {
    offers = withModifierMoved(offers, 0, kOffersBenchCount);
    cards = withModifierMoved(cards, 0, kOffersBenchCount);
    list.setCards(*cards);
    list.layout()->activate();
    benchmark::DoNotOptimize(list.cards().size());
  }
}
BENCHMARK(BM_ProductOffersMoveOne)->Unit(benchmark::kMillisecond);

}  // namespace
