#include "Edition.h"

#include <filesystem>

namespace norvane {

Edition FullEdition(const std::string& systemFolder) {
  return {"Norvane v 0.3", "Norvane",
          (std::filesystem::path(systemFolder) / "calc.exe").make_preferred().string()};
}

Edition LiteEdition() { return {"Norvane", std::nullopt, "%windir%\\system32\\calc.exe"}; }

Edition PilotEdition() {
  Edition edition = LiteEdition();
  edition.PilotLog = true;
  edition.DrawsEachDay = false;
  return edition;
}

}  // namespace norvane
