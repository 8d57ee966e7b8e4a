/*
 * Starts the program as the full edition, built from the system folder.
 */
#include "Program.h"
#include "platform/SystemFolder.h"

int main(int argc, char* argv[]) {
  return norvane::RunProgram(argc, argv, norvane::FullEdition(norvane::System32()));
}
