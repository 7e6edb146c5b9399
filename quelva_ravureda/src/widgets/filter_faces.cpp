/*
 * Shows one of two widgets in a single stack, following the last call of showSelection. The
 * setters and showSelection all end in turn(), so the faces and the wish may arrive in any order.
 */
#include "quelva_ravureda/src/widgets/filter_faces.h"

#include <QStackedLayout>

namespace ravureda {

FilterFaces::FilterFaces(QWidget* parent) : QWidget(parent) {
  // A stack's size is that of its tallest face, shown or not.
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
}

void FilterFaces::setFilterFace(QWidget* face) {
  filterFace_ = face;
  if (stack_->indexOf(face) < 0) stack_->addWidget(face);
  turn();
}

void FilterFaces::setSelectionFace(QWidget* face) {
  selectionFace_ = face;
  if (stack_->indexOf(face) < 0) stack_->addWidget(face);
  turn();
}

void FilterFaces::showSelection(bool shown) {
  selecting_ = shown;
  turn();
}

bool FilterFaces::selectionShown() const { return selectionFace_ && stack_->currentWidget() == selectionFace_; }

void FilterFaces::turn() {
  // While the wanted face is not set, the stack stays as it is.
  QWidget* face = selecting_ ? selectionFace_ : filterFace();
  if (face && stack_->currentWidget() != face) stack_->setCurrentWidget(face);
}

QWidget* FilterFaces::filterFace() const {
  if (filterFace_) return filterFace_;
  // Falls back to the first widget in the stack that is not the selection face.
  for (int i = 0; i < stack_->count(); ++i)
    if (QWidget* face = stack_->widget(i); face && face != selectionFace_) return face;
  return nullptr;
}

}  // namespace ravureda

#include "moc_filter_faces.cpp"
