// Tovirel: the magnetic system of two coaxial ring magnets.
#include "ui/app_startup.h"

int main(int argc, char* argv[]) {
  return RunTovirel(argc, argv);
}
