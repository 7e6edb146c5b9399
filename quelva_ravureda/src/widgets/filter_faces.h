#pragma once

#include <QWidget>

class QStackedLayout;

namespace ravureda {

// The place above a list that shows either the list's filter row or, while
// records are selected, its selection bar: the two faces of one stack.
//
// Rule: a list screen with a selection bar puts its filter face and its
// selection face here and turns them with showSelection, never by hiding one
// and showing the other in a column. The place is as tall as the taller face,
// shown or not, so a selection that starts or ends moves nothing under it (a
// press aimed at the list's next row lands where it was aimed).
//
// The layout() of a FilterFaces is its stack: a face added to it before the
// selection face is set is the filter face.
class FilterFaces : public QWidget {
  Q_OBJECT

 public:
  explicit FilterFaces(QWidget* parent = nullptr);

  void setFilterFace(QWidget* face);
  void setSelectionFace(QWidget* face);
  // The selection face while `shown`, the filter face otherwise.
  void showSelection(bool shown);
  [[nodiscard]] bool selectionShown() const;
  [[nodiscard]] QStackedLayout& stack() const { return *stack_; }

 private:
  [[nodiscard]] QWidget* filterFace() const;
  void turn();

  QStackedLayout* stack_ = nullptr;
  QWidget* filterFace_ = nullptr;
  QWidget* selectionFace_ = nullptr;
  bool selecting_ = false;
};

}  // namespace ravureda
