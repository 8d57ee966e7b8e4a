#include "FrontRequests.h"

namespace norvane {

// Not carried on Windows yet: a later copy still gives way, and the user brings the running
// window forward by hand.
FrontRequests::FrontRequests(const QString&, QObject* parent) : QObject(parent) {}

FrontRequests::~FrontRequests() = default;

void FrontRequests::Accept() {}

bool RequestFront(const QString&) { return false; }

}  // namespace norvane
