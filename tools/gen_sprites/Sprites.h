#pragma once
// One function per sheet family; each writes its files into the sprites folder.
#include <string>

namespace art {

bool writeHero(const std::string& dir, std::string& error);
bool writeDust(const std::string& dir, std::string& error);
bool writeDashFx(const std::string& dir, std::string& error);
bool writeTurret(const std::string& dir, std::string& error);
bool writeCar(const std::string& dir, std::string& error);
bool writeWave(const std::string& dir, std::string& error);
bool writePortal(const std::string& dir, std::string& error);
bool writeBooster(const std::string& dir, std::string& error);
bool writeBackgrounds(const std::string& dir, std::string& error);
bool writeProps(const std::string& dir, std::string& error);
bool writeUi(const std::string& dir, std::string& error);
bool writeScreens(const std::string& dir, std::string& error);
bool writeFade(const std::string& dir, std::string& error);
/// The desktop icon (icon.png, 64 x 64): the window's and the launcher's.
bool writeIcon(const std::string& dir, std::string& error);

}  // namespace art
