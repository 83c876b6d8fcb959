#include "ui/magnet_system_record.h"

model::MagnetSystem& ProgramMagnetSystem() {
  static model::MagnetSystem record;
  return record;
}
