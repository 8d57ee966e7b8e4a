#include "Edition.h"

#include "Files.h"

namespace norvane {

Edition FullEdition(const std::string& systemFolder) {
  // The version is the build's own: it is set once, in the top-level CMakeLists.txt.
  return {.Caption = "Norvane v " NORVANE_VERSION,
          .ApplicationTitle = "Norvane",
          .DefaultScheduledFile = PathText(FilePath(systemFolder) / "calc.exe"),
          .Name = "norvane"};
}

Edition LiteEdition() {
  return {.Caption = "Norvane",
          .ApplicationTitle = std::nullopt,
          .DefaultScheduledFile = "%windir%\\system32\\calc.exe",
          .Name = "norvane-lite"};
}

Edition PilotEdition() {
  Edition edition = LiteEdition();
  edition.PilotLog = true;
  edition.DrawsEachDay = false;
  edition.Name = "norvane-pilot";
  return edition;
}

}  // namespace norvane
