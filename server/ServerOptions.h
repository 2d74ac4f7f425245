#pragma once
// vesper-server's command line.
#include <string>
#include <vector>

#include "server/GameServer.h"

namespace vesper::server {

/// Fills `config` from the arguments (the database defaults to the XDG data folder); false with
/// one clear message.
bool parseServerArgs(const std::vector<std::string>& args, ServerConfig& config, bool& help,
                     std::string& error);
const char* serverUsage();

}  // namespace vesper::server
