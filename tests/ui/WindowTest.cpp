#include "WindowTest.h"

#include <QLocale>

namespace norvane::testing {

void WindowTest::init() {
  QLocale::setDefault(QLocale::c());
  folder_ = std::make_unique<TemporaryFolder>();
  window_ = std::make_unique<TestWindow>(*folder_);
  if (shown_ == Shown::BeforeEachTest) window_->Start();
}

void WindowTest::cleanup() {
  window_.reset();
  folder_.reset();
}

}  // namespace norvane::testing
