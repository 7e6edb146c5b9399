// The offers list of the product editor at its largest: 500 offers laid out
// as cards in the reorderable list, then one dragged from the top to the end
// and the list handed its cards again in the new order, as a drop does.
// Target: under 16 ms in a release build.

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

void offersBenchLayOut(ReorderableCardList& list, const QList<quelva::ProductOffer>& offers) {
  QList<QWidget*> cards;
  cards.reserve(offers.size());
  for (const quelva::ProductOffer& offer : offers) cards.append(offersBenchCard(offer));
  list.setCards(cards);
  list.resize(420, list.sizeHint().height());
  list.layout()->activate();
}

void BM_ProductOffersLayOutAndMoveOne(benchmark::State& state) {
  const ModifierList<quelva::ProductOffer> offers = offersBenchList();
  for (auto _ : state) {
    ReorderableCardList list;
    offersBenchLayOut(list, *offers);
    const ModifierList<quelva::ProductOffer> moved = withModifierMoved(offers, 0, kOffersBenchCount);
    offersBenchLayOut(list, *moved);
    benchmark::DoNotOptimize(list.cards().size());
  }
}
BENCHMARK(BM_ProductOffersLayOutAndMoveOne)->Unit(benchmark::kMillisecond);

}  // namespace
