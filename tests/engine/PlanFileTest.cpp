/*
 * Runs the whole program on fake ports and looks at the plan on a real disk: when it is written,
 * how a failed write is reported, when it is removed, and what a later start does with one it
 * finds. Program brings the clock, the scripted random numbers and the events; a test calls Run
 * first, then NextEvent for each event it needs, and compares the file with the engine's Times.
 * Taking up a plan is tested with a second Program on the same path, so that only the file carries
 * the schedule across.
 */
#include "PlanFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "FakeEngine.h"
#include "Files.h"
#include "PlanText.h"
#include "PlatformFacts.h"
#include "TemporaryFolder.h"
#include "TimesFields.h"
#include "UserError.h"

namespace norvane {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::FieldsOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Draws of the default windows giving 01:00, 06:30, 15:30 and 20:45.
const std::deque<std::int64_t> DefaultDraws{30, 0, 30, 0, 30, 0, 15, 0};

// The full program on fake ports, Run at 10:00 on 10 March 2026, its plan in a folder of its own.
struct Program : testing::FakeEngine {
  explicit Program(const std::string& planPath, int debugLevel = 1)
      : FakeEngine(testing::At(2026, 3, 10, 10, 0)) {
    engine.Edition = FullEdition("/usr/bin");
    engine.PlanPath = planPath;
    engine.Settings.DebugLevel = debugLevel;
    engine.Settings.PathStartFile = "start";
    engine.Settings.PathFinishFile = "finish";
  }

  void Run() {
    // Added behind whatever is still scripted. One set of eight numbers serves the four moments of
    // one draw, so a schedule drawn again gets the same times of day.
    random.script.insert(random.script.end(), DefaultDraws.begin(), DefaultDraws.end());
    cycle.Run();
  }
  void NextEvent() {
    // An event may draw the next schedule, so its numbers have to be in the script before the
    // step.
    random.script.insert(random.script.end(), DefaultDraws.begin(), DefaultDraws.end());
    // A failed ASSERT_EQ returns from this method only; the test that called it runs on.
    ASSERT_EQ(events.Step(), &eventTimer) << "the cycle has halted";
  }
  size_t LinesStartingWith(const std::string& start) const {
    const auto& lines = engine.Log.Lines();
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const auto& line) { return line.starts_with(start); }));
  }
};

// The names in the folder, to see that nothing was left beside the plan.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The history the cycle keeps beside the plan has tests of its own.
    if (entry.path().filename() == "norvane.history.csv") continue;
    names.push_back(PathText(entry.path().filename()));
  }
  // A directory_iterator gives names in no set order, and ElementsAre compares them in order.
  std::sort(names.begin(), names.end());
  return names;
}

// False where this system makes no link for this user.
bool Link(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::error_code error;
  // With an error code create_symlink does not throw, so a refusal comes back as false and the
  // caller can pass over the case.
  std::filesystem::create_symlink(target, link, error);
  return !error;
}

class PlanFileTest : public ::testing::Test {
 protected:
  // Declared before path, which is made from it: members are initialised in the order they are
  // declared.
  testing::TemporaryFolder folder;
  const std::string path = folder.File("norvane.plan");
};

TEST_F(PlanFileTest, ThePlanIsWrittenWholeAfterRunAndAfterEveryEvent) {
  Program program(path);
  PlanFile(program.engine).Keep();
  EXPECT_THAT(Names(folder.Path()), IsEmpty()) << "no schedule, no plan";

  program.Run();
  EXPECT_THAT(Names(folder.Path()), ElementsAre("norvane.plan"));
  EXPECT_EQ(testing::ReadFile(path), PlanText(program.engine.Times, "norvane", NativeLineEnd));

  // From 10:00 the three events are the second start at 15:30, the second finish at 20:45 and the
  // first start at 01:00 the next day, so the cycle passes midnight.
  for (int event = 0; event < 3; ++event) {
    program.NextEvent();
    EXPECT_THAT(Names(folder.Path()), ElementsAre("norvane.plan")) << "no temporary left";
    const auto read = ParsePlan(testing::ReadFile(path), "norvane", program.clock.Now());
    // The streamed reason is evaluated only when the assertion fails, so std::get never meets the
    // wrong alternative here.
    ASSERT_TRUE(std::holds_alternative<EventTimes>(read)) << std::get<PlanRefusal>(read).Reason;
    EXPECT_EQ(FieldsOf(std::get<EventTimes>(read)), FieldsOf(program.engine.Times))
        << "after event " << event + 1;
  }
}

// A plan that cannot be written stops no event; it is said once, at level 1, until a write works.
TEST(PlanFile, AFailedWriteIsSaidOnceUntilAWriteWorks) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    const char* planName;  // in a folder of its own
    // Called before the first Run, when there is no plan yet, and again after a write that worked,
    // so it must cope with both.
    void (*block)(const fs::path& plan);
    void (*unblock)(const fs::path& plan);
    std::string reason;  // empty where the systems' words differ
  } cases[] = {
      {"in a folder that does not exist", "gone/norvane.plan",
       [](const fs::path& plan) { fs::remove_all(plan.parent_path()); },
       [](const fs::path& plan) { fs::create_directory(plan.parent_path()); },
       testing::MissingFolderReason()},
      {"a folder in its place", "norvane.plan",
       [](const fs::path& plan) {
         // The second time a written plan stands here and would keep the folder from being made;
         // with nothing here, remove just returns false.
         fs::remove(plan);
         fs::create_directory(plan);
       },
       [](const fs::path& plan) { fs::remove(plan); }, ""},
  };
  for (const auto& c : cases) {
    for (const int level : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + " at DebugLevel " + std::to_string(level));
      const testing::TemporaryFolder folder;
      const std::string path = folder.File(c.planName);
      const fs::path plan = FilePath(path);
      c.block(plan);
      Program program(path, level);
      const std::string said = "The plan could not be saved to \"" + path + "\": ";
      // At level 0 nothing may be said at all, so this count and its double below are both 0; at
      // level 1 they are 1 and 2.
      const size_t once = level >= 1 ? 1 : 0;
      program.Run();
      EXPECT_EQ(program.LinesStartingWith(said), once);
      if (level >= 1 && !c.reason.empty()) {
        EXPECT_THAT(program.engine.Log.Lines(), Contains(said + c.reason));
      }
      // Two more failed writes, with the second start and the second finish opened between them.
      program.NextEvent();
      program.NextEvent();
      EXPECT_THAT(program.opener.opened, ElementsAre("start", "finish")) << "the cycle goes on";
      EXPECT_EQ(program.LinesStartingWith(said), once) << "said once";

      // The write after the next event works, which must also make the program ready to report a
      // later failure anew.
      c.unblock(plan);
      program.NextEvent();
      EXPECT_TRUE(std::holds_alternative<EventTimes>(
          ParsePlan(testing::ReadFile(path), "norvane", program.clock.Now())));
      c.block(plan);
      program.NextEvent();
      EXPECT_EQ(program.LinesStartingWith(said), 2 * once) << "said again after a write worked";
      EXPECT_EQ(program.opener.opened.size(), 4U);
      c.unblock(plan);
      program.NextEvent();
      EXPECT_THAT(Names(plan.parent_path()), ElementsAre("norvane.plan"))
          << "no temporary left by the writes that failed";
    }
  }
}

TEST_F(PlanFileTest, EndRemovesThePlan) {
  Program program(path);
  program.Run();
  ASSERT_TRUE(std::filesystem::exists(path));
  program.cycle.EndPlan();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_NO_THROW(program.cycle.EndPlan()) << "no plan to remove is no failure";

  // A folder that is not empty stands where the plan should be.
  std::filesystem::create_directory(path);
  // The file inside makes the folder impossible to remove without emptying it first.
  testing::WriteFile(folder.File("norvane.plan/kept"), "kept");
  // Caught by hand because the text matters too. Only its beginning is compared, as the system's
  // own words follow it.
  try {
    program.cycle.EndPlan();
    ADD_FAILURE() << "removed a folder that holds a file";
  } catch (const UserError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Cannot delete file \"" + path + "\". "));
  }
}

TEST_F(PlanFileTest, APlanLeftIsTakenUpAsItWasKept) {
  Program killed(path);
  killed.Run();
  killed.NextEvent();

  Program next(path);
  // A new Program begins at 10:00 again, so its clock is put an hour past the moment the first one
  // stopped at.
  next.clock.Set(killed.clock.Now() + testing::T(1, 0));
  const std::optional<EventTimes> left = PlanFile(next.engine).TakeLeft();
  ASSERT_TRUE(left);
  EXPECT_EQ(FieldsOf(*left), FieldsOf(killed.engine.Times));
  EXPECT_TRUE(std::filesystem::exists(path)) << "kept until the next write replaces it";
  EXPECT_TRUE(next.engine.Log.Lines().empty());

  std::filesystem::remove(path);
  // The same engine is asked again, so a schedule remembered from the first call would show here.
  EXPECT_FALSE(PlanFile(next.engine).TakeLeft()) << "none left";
  EXPECT_TRUE(next.engine.Log.Lines().empty()) << "and nothing to say";
}

TEST_F(PlanFileTest, APlanThatCannotBeTakenUpIsSetAsideWithTheReason) {
  const std::string aside = folder.File("norvane.plan.bad");
  const std::string good = [&] {
    Program program(path);
    program.Run();
    return testing::ReadFile(path);
  }();
  // Text that is not found makes find return npos, and replace then throws std::out_of_range, so
  // no case can run on an unedited plan.
  const auto edited = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    return text.replace(text.find(from), from.size(), to);
  };
  // The ELF literal is split in two because E is a hex digit and would be read as part of the
  // escape before it. The plan drawn tomorrow is 24 hours ahead of the 10:00 that each new Program
  // starts at.
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"garbage",
       "\x7f"
       "ELF\x02\x01\x01",
       "its first line is not \"Norvane plan 1\""},
      {"another edition's", edited("Edition=norvane", "Edition=norvane-pilot"),
       "it is the plan of norvane-pilot"},
      {"drawn tomorrow", edited("Drawn=2026-03-10", "Drawn=2026-03-11"),
       "it was drawn at 2026-03-11 10:00:00.000, later than now"},
  };
  // Put there before the first case, so that every case has an older file to replace.
  testing::WriteFile(aside, "an older plan set aside");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteFile(path, c.text);
    Program next(path);
    EXPECT_FALSE(PlanFile(next.engine).TakeLeft());
    EXPECT_THAT(
        next.engine.Log.Lines(),
        ElementsAre("The plan \"" + path + "\" was set aside as \"" + aside + "\": " + c.reason));
    EXPECT_THAT(Names(folder.Path()), ElementsAre("norvane.plan.bad"));
    EXPECT_EQ(testing::ReadFile(aside), c.text) << "the older one replaced";
  }
}

// What is not a file of its own is never read: a link is not followed, so the plan it points to
// is neither taken up nor rewritten through it.
TEST_F(PlanFileTest, WhatIsNoFileOfItsOwnIsSetAsideForWhatItIs) {
  namespace fs = std::filesystem;
  const fs::path outside = FilePath(folder.File("outside"));
  fs::create_directory(outside);
  const std::string planOutside = PathText(outside / "norvane.plan");
  // Gives the links a plan that could be read and taken up if they were followed.
  Program(planOutside).Run();
  const std::string kept = testing::ReadFile(planOutside);
  const struct {
    const char* name;
    bool (*make)(const fs::path& plan, const fs::path& elsewhere);  // false where it cannot be made
    // What must stand under the .bad name afterwards: the very thing that was found, so a link
    // stays a link.
    fs::file_type aside;
    std::string reason;
  } cases[] = {
      {"a folder", [](const fs::path& plan, const fs::path&) { return fs::create_directory(plan); },
       fs::file_type::directory, "it is a folder"},
      {"a link to a plan outside the folder",
       [](const fs::path& plan, const fs::path& elsewhere) {
         return Link(elsewhere / "norvane.plan", plan);
       },
       fs::file_type::symlink, "it is a link"},
      {"a link to nothing",
       [](const fs::path& plan, const fs::path& elsewhere) {
         return Link(elsewhere / "gone.plan", plan);
       },
       fs::file_type::symlink, "it is a link"},
      {"a file larger than any plan",
       [](const fs::path& plan, const fs::path&) {
         // One byte over the limit of 4096.
         testing::WriteFile(PathText(plan), std::string(4097, ';'));
         return true;
       },
       fs::file_type::regular, "it is larger than 4096 bytes, which no plan is"},
  };
  const std::string aside = path + ".bad";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before set aside. For a link, remove takes the link itself and leaves
    // its target.
    fs::remove(FilePath(aside));
    if (!c.make(FilePath(path), outside)) {
      std::cout << c.name << ": not made on this system\n";
      continue;
    }
    Program next(path);
    EXPECT_FALSE(PlanFile(next.engine).TakeLeft());
    EXPECT_THAT(
        next.engine.Log.Lines(),
        ElementsAre("The plan \"" + path + "\" was set aside as \"" + aside + "\": " + c.reason));
    EXPECT_EQ(fs::symlink_status(FilePath(aside)).type(), c.aside);
    // Asked through symlink_status because exists on the path alone follows links, and would
    // answer false for a link to nothing that was still in place.
    EXPECT_FALSE(fs::exists(fs::symlink_status(FilePath(path))));

    next.Run();
    EXPECT_EQ(fs::symlink_status(FilePath(path)).type(), fs::file_type::regular)
        << "the Run after it keeps a plan of its own";
    EXPECT_EQ(testing::ReadFile(planOutside), kept) << "the plan outside is left as it was";
    // Frees the name, so that the next case can make its folder, link or file there.
    fs::remove(FilePath(path));
  }
}

}  // namespace
}  // namespace norvane
