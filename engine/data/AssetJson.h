#pragma once
// The JSON of an asset's file (scenes, prefabs, maps), parsed once per process while the worlds
// share what they decode (shareDecodedAssets, engine/data/Assets.h).
#include <string>

#include "engine/data/Json.h"

namespace vesper {

/// parseJson for an asset's file: while sharingDecodedAssets(), a text parsed before is copied
/// from its first parse instead of parsed again.
bool parseAssetJson(const std::string& text, const std::string& label, Json& out,
                    std::string& error);

}  // namespace vesper
