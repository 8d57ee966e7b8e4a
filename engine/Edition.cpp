#include "Edition.h"

#include "Files.h"

namespace norvane {

Edition FullEdition(const std::string& systemFolder) {
  // The version is the build's own: it is set once, in the top-level CMakeLists.txt.
  return {"Norvane v " NORVANE_VERSION, "Norvane", PathText(FilePath(systemFolder) / "calc.exe")};
}

Edition LiteEdition() { return {"Norvane", std::nullopt, "%windir%\\system32\\calc.exe"}; }

Edition PilotEdition() {
  Edition edition = LiteEdition();
  edition.PilotLog = true;
  edition.DrawsEachDay = false;
  return edition;
}

}  // namespace norvane
