// The makers of the game's files: pictures, the font library and the first-install state file.
// Every maker writes the same bytes on every machine.
#pragma once

#include <functional>
#include <string>

namespace asset_makers {

// Every picture file of the game into dir, or only those whose (lower-case) names wanted accepts.
void WritePictures(const std::string& dir,
                   const std::function<bool(const std::string& name)>& wanted = {});

// The game's font library into dir, with its licence beside it.
void WriteFontLibrary(const std::string& dir);
// The font library's licence alone.
void WriteFontLicence(const std::string& dir);

// A first-install jackpot.odf into dir; false (and nothing written) when dir already has one,
// which holds a player's money and colours.
bool WriteFirstInstallState(const std::string& dir);

}  // namespace asset_makers
