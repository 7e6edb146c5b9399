#pragma once
// A save dialog for tests: answers with a chosen path, or cancels when none,
// and keeps what it was asked.

#include "quelva_ravureda/src/core/helpers/csv_file.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ravureda::testing_helpers {

class ChosenPathDialog final : public FileSaveDialog {
 public:
  explicit ChosenPathDialog(std::optional<QString> answer) : answer_(std::move(answer)) {}
  QCoro::Task<std::optional<QString>> chooseSavePath(QString suggestedName, QStringList extensions) override {
    suggested = suggestedName;
    allowed = extensions;
    std::optional<QString> answer = answer_;  // co_return would move the member away
    co_return answer;
  }
  QString suggested;
  QStringList allowed;

 private:
  std::optional<QString> answer_;
};

}  // namespace ravureda::testing_helpers
