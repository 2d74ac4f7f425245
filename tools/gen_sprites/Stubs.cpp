#include "tools/gen_sprites/Sprites.h"
namespace art {
bool writeDust(const std::string&, std::string&) { return true; }
bool writeDashFx(const std::string&, std::string&) { return true; }
bool writeTurret(const std::string&, std::string&) { return true; }
bool writeCar(const std::string&, std::string&) { return true; }
bool writeWave(const std::string&, std::string&) { return true; }
bool writePortal(const std::string&, std::string&) { return true; }
bool writeBooster(const std::string&, std::string&) { return true; }
bool writeBackgrounds(const std::string&, std::string&) { return true; }
bool writeProps(const std::string&, std::string&) { return true; }
bool writeUi(const std::string&, std::string&) { return true; }
}
