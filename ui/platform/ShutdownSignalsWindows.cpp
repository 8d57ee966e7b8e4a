#include "ShutdownSignals.h"

namespace norvane {

// A windowed program on Windows is sent none of these signals: the end of the session reaches it
// through the session manager, and the application is told to quit like anywhere else.
ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent) {}

ShutdownSignals::~ShutdownSignals() = default;

void ShutdownSignals::Listen() {}

}  // namespace norvane
