#pragma once
// What the window tests start from: for each test function a window of its own, on fake ports, in
// a fresh folder, in the C locale; after it the window goes before its folder does.

#include <QObject>
#include <memory>

#include "TemporaryFolder.h"
#include "TestWindow.h"

namespace norvane::testing {

class WindowTest : public QObject {
  Q_OBJECT

 public:
  // Whether init() shows the window and lets its start-up run, or each test does so itself, once
  // it has set up what it looks at.
  enum class Shown { BeforeEachTest, ByTheTest };
  explicit WindowTest(Shown shown = Shown::BeforeEachTest) : shown_(shown) {}

  TestWindow& W() { return *window_; }
  TForm1& Form() { return window_->form; }
  const TemporaryFolder& Folder() const { return *folder_; }

 protected slots:
  // QtTest calls them around each test function; a test's own init() and cleanup() call them.
  void init();
  void cleanup();

 private:
  Shown shown_;
  std::unique_ptr<TemporaryFolder> folder_;
  std::unique_ptr<TestWindow> window_;
};

}  // namespace norvane::testing
