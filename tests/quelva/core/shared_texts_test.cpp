#include "quelva/core/shared_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using quelva::SharedTexts;

namespace {

std::string sharedTextsSample(int i) { return "text " + std::to_string(i) + (i % 3 == 0 ? " é" : ""); }

// Equal short texts read in one scope are one string, however many texts
// the scope has met; a long text, a text read outside any scope and a new
// text once the scope holds its most stay texts of their own.
TEST(SharedTexts, EqualTextsOfOneScopeAreOneString) {
  constexpr int kTexts = 70'000;  // past the most a scope keeps
  std::vector<QString> first;
  first.reserve(kTexts);
  {
    const SharedTexts scope;
    for (int i = 0; i < kTexts; ++i) first.push_back(SharedTexts::read(sharedTextsSample(i)));
    for (const int i : {0, 1, 2, 1023, 1024, 5000, 65'535}) {
      const QString again = SharedTexts::read(sharedTextsSample(i));
      EXPECT_EQ(again, QString::fromStdString(sharedTextsSample(i)));
      EXPECT_EQ(again.constData(), first[static_cast<std::size_t>(i)].constData()) << i;
    }
    const QString late = SharedTexts::read(sharedTextsSample(kTexts - 1));
    EXPECT_EQ(late, first.back());
    EXPECT_NE(late.constData(), first.back().constData());
    const std::string longText(65, 'x');
    EXPECT_NE(SharedTexts::read(longText).constData(), SharedTexts::read(longText).constData());
    EXPECT_EQ(SharedTexts::read(std::string()), QString());
  }
  const QString outside = SharedTexts::read(sharedTextsSample(0));
  EXPECT_EQ(outside, first.front());
  EXPECT_NE(outside.constData(), first.front().constData());
}

}  // namespace
