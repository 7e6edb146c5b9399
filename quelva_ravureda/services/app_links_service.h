#pragma once
// The one process-wide source of links that open the app: the link the
// program was started with, and the links that later starts of the program
// hand over to this one (see AppLinkChannel). Which links are followed is
// decided by the application root (deepLinkLocation).

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace ravureda {

class AppLinksService final : public QObject {
  Q_OBJECT

 public:
  explicit AppLinksService(QObject* parent = nullptr);

  // The process-wide service; the host sets its launch link before the
  // application starts.
  [[nodiscard]] static AppLinksService& instance();

  void setInitialLink(std::optional<QUrl> link) { initialLink_ = std::move(link); }
  // The link that launched the program, if any.
  [[nodiscard]] const std::optional<QUrl>& initialLink() const { return initialLink_; }

  // A link that arrived while the program runs; emits linkReceived.
  void deliver(const QUrl& link);

 signals:
  void linkReceived(const QUrl& link);

 private:
  std::optional<QUrl> initialLink_;
};

// The first command-line argument (after the program name) that is an
// absolute URL of `scheme`; options and file names are not links.
[[nodiscard]] std::optional<QUrl> linkFromArguments(const QStringList& arguments, const QString& scheme);

}  // namespace ravureda
