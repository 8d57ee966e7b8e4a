/*
 * Starts the program as the pilot edition, built without a system folder.
 */
#include "Program.h"

int main(int argc, char* argv[]) {
  return norvane::RunProgram(argc, argv, norvane::PilotEdition());
}
