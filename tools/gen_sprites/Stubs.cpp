/*
 * Defines three sheet writers that report success without writing files or touching error.
 */
#include "tools/gen_sprites/Sprites.h"
namespace art {
bool writeBackgrounds(const std::string&, std::string&) { return true; }
bool writeProps(const std::string&, std::string&) { return true; }
bool writeUi(const std::string&, std::string&) { return true; }
}
