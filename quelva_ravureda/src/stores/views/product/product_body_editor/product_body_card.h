#pragma once
// The product editor's card for the body: a fixed-height preview of the
// Markdown that fades out at its bottom, "Edit" and "Create with AI". A tap
// anywhere else on the card asks for the editor as well.

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

namespace ravureda {

class ProductMarkdownPreview;

class ProductBodyCard final : public QFrame {
  Q_OBJECT

 public:
  explicit ProductBodyCard(QWidget* parent = nullptr);

  // Null and the empty text both mean no body.
  void setBody(const std::optional<QString>& body);
  [[nodiscard]] ProductMarkdownPreview* preview() const { return preview_; }

 signals:
  void editRequested();
  void aiRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QWidget* area_ = nullptr;
  ProductMarkdownPreview* preview_ = nullptr;
  QWidget* empty_ = nullptr;
};

}  // namespace ravureda
