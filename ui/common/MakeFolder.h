#pragma once
// A folder of the user's that the program needs, made with those above it.

#include <QString>

namespace norvane {

// Throws UserError naming the folder and the system's reason when it cannot be made.
void MakeFolder(const QString& folder);

}  // namespace norvane
