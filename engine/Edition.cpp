#include "Edition.h"

#include "Files.h"

namespace norvane {

Edition FullEdition(const std::string& systemFolder) {
  return {"Norvane v 0.3", "Norvane",
          PathText(FilePath(systemFolder) / "calc.exe")};
}

Edition LiteEdition() { return {"Norvane", std::nullopt, "%windir%\\system32\\calc.exe"}; }

Edition PilotEdition() {
  Edition edition = LiteEdition();
  edition.PilotLog = true;
  edition.DrawsEachDay = false;
  return edition;
}

}  // namespace norvane
