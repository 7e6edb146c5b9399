#pragma once
// The store's entry to the product importers: five cards, one per source shop
// system, each leading to its importer below the hub's own location. The hub
// holds no state and sends no request; it lays its cards out again at each
// size and takes its texts afresh at each change of language.
#include <QString>
#include <QWidget>

#include <optional>

#include <functional>

class QVBoxLayout;

namespace ravureda {

enum class AppLocale;

class ImportToolsPage final : public QWidget {
  Q_OBJECT

 public:
  // `go` replaces the current location; `path` is the hub's own path.
  ImportToolsPage(std::function<void(const QString&)> go, QString path, QWidget* parent = nullptr);
  ~ImportToolsPage() override;

  // The route segments of the cards, in their order.
  static const QStringList& segments();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  void layCards();

  std::function<void(const QString&)> go_;
  QString path_;
  QWidget* body_ = nullptr;
  QVBoxLayout* cardRows_ = nullptr;
  QList<QWidget*> cards_;
  int laidWidth_ = -1;
  int laidPerRow_ = -1;
  std::optional<AppLocale> builtLocale_;
};

}  // namespace ravureda
