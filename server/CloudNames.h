#pragma once
// The players' cloud value files: the game's 21 saved values, by name. Nothing else is stored.
#include <string>

namespace vesper::server {

bool isCloudValueName(const std::string& name);

}  // namespace vesper::server
